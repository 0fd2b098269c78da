#pragma once
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// The interstitial intervals of the ads manager; one asset, the named resource "AdsConfig".
class AdsConfig : public platform::DataAsset {
public:
    static constexpr const char* c_ResourceName = "AdsConfig";
    static void Register(platform::TypeRegistry& registry);

    /// Loaded on first read; loaded again only when the kept asset is gone.
    static AdsConfig* Instance();
    /// Keeps `config` instead of the resource (a host with its own settings, tests).
    static void SetInstance(AdsConfig* config) { s_Config = config; }

    int InterstitialInterval() const { return m_InterstitialInterval; }
    int InterstitialInitialInterval() const { return m_InterstitialInitialInterval; }
    bool ShareCooldownWithRewardedVideo() const { return m_ShareCooldownWithRewardedVideo; }

    /// Each argument that is zero or more replaces its interval; a negative one keeps it.
    /// In memory only.
    void UpdateInterstitialInterval(int newInterval, int newInitialInterval);

private:
    static inline platform::Ref<AdsConfig> s_Config;

    int m_InterstitialInterval = 20;
    int m_InterstitialInitialInterval = 120;
    bool m_ShareCooldownWithRewardedVideo = false;
};

}  // namespace com::zarvo::ads
