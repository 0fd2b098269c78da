#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

class AdmobBanner;
class AdmobInterstitial;
class AdmobRewardedVideo;

/// The process-long holder of the ad units (copied once from the "AdmobController"
/// template and kept across scene loads); answers which unit the interface should use.
class AdmobController : public platform::Behaviour {
public:
    static constexpr const char* c_ResourceName = "AdmobController";
    static void Register(platform::TypeRegistry& registry);

    static AdmobController* Instance() { return s_Instance.Get(); }
    /// Copies the template into the running scene, keeps it across scene loads and stores
    /// its controller (once, after the first scene has loaded).
    static void Create();

    /// The first banner holding a loaded view.
    static AdmobBanner* GetBanner();
    /// The first banner with `alias`, loaded or not.
    static AdmobBanner* GetBanner(const std::string& alias);
    /// Alias by alias: the first loaded banner with that alias.
    static AdmobBanner* GetBanner(const std::vector<std::string>& aliases);
    /// The first ready interstitial (asking each in turn).
    static AdmobInterstitial* GetInterstitial();
    static AdmobInterstitial* GetInterstitial(const std::string& alias);
    static AdmobInterstitial* GetInterstitial(const std::vector<std::string>& aliases);
    /// The first rewarded unit whose video has loaded.
    static AdmobRewardedVideo* GetRewardedVideo();
    static AdmobRewardedVideo* GetRewardedVideo(const std::string& alias);
    static AdmobRewardedVideo* GetRewardedVideo(const std::vector<std::string>& aliases);

    std::vector<platform::Ref<AdmobBanner>> m_Banners;
    std::vector<platform::Ref<AdmobInterstitial>> m_Interstitials;
    std::vector<platform::Ref<AdmobRewardedVideo>> m_RewardedVideos;

private:
    static inline platform::Ref<AdmobController> s_Instance;
};

}  // namespace com::zarvo::ads
