/*
 * Registers the ads-core types first and then this layer's classes one by one, each describing its
 * own fields and methods in its `Register`. A new class has to be added to this list for its
 * registration to run from here.
 */
#include "cartbrawl/ads/AdsTypes.h"

#include "cartbrawl/ads/AdmobBanner.h"
#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobDefaultAds.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "cartbrawl/ads/AdmobInterstitial.h"
#include "cartbrawl/ads/AdmobRewardedVideo.h"
#include "cartbrawl/ads/AdmobTestDevices.h"
#include "cartbrawl/ads/AdmobUnit.h"
#include "cartbrawl/ads/BannerBehaviour.h"
#include "cartbrawl/ads/InterstitialButton.h"
#include "cartbrawl/ads/core/ZarvoAdsTypes.h"

namespace com::zarvo::ads {

void RegisterAdsTypes(platform::TypeRegistry& registry) {
    RegisterZarvoAdsTypes(registry);
    AdmobConfig::Register(registry);
    AdmobDefaultAds::Register(registry);
    AdmobTestDevices::Register(registry);
    AdmobInitializer::Register(registry);
    // Goes ahead of the interstitial and rewarded video units, which name it as their base.
    AdmobUnit::Register(registry);
    AdmobInterstitial::Register(registry);
    AdmobRewardedVideo::Register(registry);
    AdmobBanner::Register(registry);
    AdmobController::Register(registry);
    BannerBehaviour::Register(registry);
    InterstitialButton::Register(registry);
}

}  // namespace com::zarvo::ads
