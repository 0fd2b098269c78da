/*
 * Holds the ad unit ids of one platform as plain strings, with read-only accessors and a Decode
 * function that fills them from JSON.
 */
#pragma once
#include <string>

#include "platform/data/LoadContext.h"

namespace com::zarvo::ads {

/// The ad network's published test ad unit ids of one platform.
class AdmobDefaultAdsPlatform {
public:
    const std::string& Banner() const { return m_Banner; }
    const std::string& Interstitial() const { return m_Interstitial; }
    const std::string& InterstitialVideo() const { return m_InterstitialVideo; }
    const std::string& RewardedVideo() const { return m_RewardedVideo; }
    const std::string& NativeAdvanced() const { return m_NativeAdvanced; }
    const std::string& NativeAdvancedVideo() const { return m_NativeAdvancedVideo; }

    // Public because Decode, a free function, takes pointers to these members. They start out
    // empty, which is what AdmobDefaultAds answers with when its asset is missing.
    std::string m_Banner;
    std::string m_Interstitial;
    std::string m_InterstitialVideo;
    std::string m_RewardedVideo;
    std::string m_NativeAdvanced;
    std::string m_NativeAdvancedVideo;
};

void Decode(AdmobDefaultAdsPlatform& out, const platform::Json& v, platform::LoadContext& ctx);

}  // namespace com::zarvo::ads
