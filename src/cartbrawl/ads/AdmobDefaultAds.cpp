/*
 * Hands out the test ad unit ids from a named asset that is loaded on first use. The public
 * accessors all go through Android(), which does the loading and picks the set of ids.
 */
#include "cartbrawl/ads/AdmobDefaultAds.h"

#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void AdmobDefaultAds::Register(platform::TypeRegistry& registry) {
    registry.Asset<AdmobDefaultAds>("AdmobDefaultAds")
        .Field("m_AndroidAds", &AdmobDefaultAds::m_AndroidAds)
        .Field("m_iOSAds", &AdmobDefaultAds::m_iOSAds);
}

const AdmobDefaultAdsPlatform& AdmobDefaultAds::Android() {
    if (!_instance) _instance = platform::Resources::Load<AdmobDefaultAds>(c_ResourceName);
    // The accessors return references, so the fallback must outlive the call; this static set of
    // empty ids gives them something to refer to when the asset is missing.
    static const AdmobDefaultAdsPlatform none;
    const AdmobDefaultAds* ads = _instance.Get();
    return ads ? ads->m_AndroidAds : none;
}

const std::string& AdmobDefaultAds::Banner() { return Android().Banner(); }
const std::string& AdmobDefaultAds::Interstitial() { return Android().Interstitial(); }
const std::string& AdmobDefaultAds::InterstitialVideo() { return Android().InterstitialVideo(); }
const std::string& AdmobDefaultAds::RewardedVideo() { return Android().RewardedVideo(); }
const std::string& AdmobDefaultAds::NativeAdvanced() { return Android().NativeAdvanced(); }
const std::string& AdmobDefaultAds::NativeAdvancedVideo() { return Android().NativeAdvancedVideo(); }

}  // namespace com::zarvo::ads
