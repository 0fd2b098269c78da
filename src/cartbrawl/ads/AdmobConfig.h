#pragma once
#include "cartbrawl/ads/MaxAdContentRatingTypes.h"
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"
#include "platform/services/AdRequestConfiguration.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// The ad network's settings: test ads, test devices, audience tags, interstitial cooldown.
/// One asset, the named resource "AdmobConfig".
class AdmobConfig : public platform::DataAsset {
public:
    static constexpr const char* c_ResourceName = "AdmobConfig";
    static void Register(platform::TypeRegistry& registry);

    /// Loaded on first read; loaded again only when the kept asset is gone.
    static AdmobConfig* Instance();
    /// Keeps `config` instead of the resource (tests, tools).
    static void SetInstance(AdmobConfig* config) { s_Config = config; }

    /// The authored switch, or any development build.
    bool UseTestAds() const;
    bool UseTestDevices() const { return m_UseTestDevices; }
    platform::TagForChildDirectedTreatment TagForChildren() const { return m_TagForChildren; }
    MaxAdContentRatingTypes MaxAdContentRating() const { return m_MaxAdContentRating; }
    int InterstitialInterval() const { return m_InterstitialInterval; }
    bool ShareCooldownWithRewardedVideo() const { return m_ShareCooldownWithRewardedVideo; }

private:
    static inline platform::Ref<AdmobConfig> s_Config;

    bool m_UseTestAds = false;
    bool m_UseTestDevices = false;
    platform::TagForChildDirectedTreatment m_TagForChildren = platform::TagForChildDirectedTreatment::False;
    MaxAdContentRatingTypes m_MaxAdContentRating = MaxAdContentRatingTypes::G;
    int m_InterstitialInterval = 20;
    bool m_ShareCooldownWithRewardedVideo = false;
};

}  // namespace com::zarvo::ads
