/*
 * Loads the interstitial timing settings from a named resource on first use and lets callers
 * replace the intervals in memory.
 */
#include "cartbrawl/ads/core/AdsConfig.h"

#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void AdsConfig::Register(platform::TypeRegistry& registry) {
    registry.Asset<AdsConfig>("AdsConfig")
        .Field("m_InterstitialInterval", &AdsConfig::m_InterstitialInterval)
        .Field("m_InterstitialInitialInterval", &AdsConfig::m_InterstitialInitialInterval)
        .Field("m_ShareCooldownWithRewardedVideo", &AdsConfig::m_ShareCooldownWithRewardedVideo);
}

AdsConfig* AdsConfig::Instance() {
    // A failed load leaves the reference empty, so callers get null and the next call tries again.
    if (!s_Config) s_Config = platform::Resources::Load<AdsConfig>(c_ResourceName);
    return s_Config.Get();
}

void AdsConfig::UpdateInterstitialInterval(int newInterval, int newInitialInterval) {
    // A negative value keeps the current one: 30 and -1 change only the first interval. Zero is
    // accepted.
    if (newInterval >= 0) m_InterstitialInterval = newInterval;
    if (newInitialInterval >= 0) m_InterstitialInitialInterval = newInitialInterval;
}

}  // namespace com::zarvo::ads
