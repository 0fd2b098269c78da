#pragma once
#include <string>

#include "cartbrawl/ads/AdmobDefaultAdsPlatform.h"
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// The ad network's test ad unit ids; one asset, the named resource "AdmobDefaultAds".
/// The accessors read the Android ids (an empty text when the resource is missing).
class AdmobDefaultAds : public platform::DataAsset {
public:
    static constexpr const char* c_ResourceName = "AdmobDefaultAds";
    static void Register(platform::TypeRegistry& registry);

    static const std::string& Banner();
    static const std::string& Interstitial();
    static const std::string& InterstitialVideo();
    static const std::string& RewardedVideo();
    static const std::string& NativeAdvanced();
    static const std::string& NativeAdvancedVideo();

private:
    static const AdmobDefaultAdsPlatform& Android();
    static inline platform::Ref<AdmobDefaultAds> _instance;

    AdmobDefaultAdsPlatform m_AndroidAds;
    AdmobDefaultAdsPlatform m_iOSAds;
};

}  // namespace com::zarvo::ads
