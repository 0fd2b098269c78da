/*
 * Registers the ads library's config asset and its two components in one call, so a host need not
 * name the single classes.
 */
#include "cartbrawl/ads/core/ZarvoAdsTypes.h"

#include "cartbrawl/ads/core/AdsConfig.h"
#include "cartbrawl/ads/core/BannerBehaviour.h"
#include "cartbrawl/ads/core/InterstitialButton.h"

namespace com::zarvo::ads {

void RegisterZarvoAdsTypes(platform::TypeRegistry& registry) {
    AdsConfig::Register(registry);
    BannerBehaviour::Register(registry);
    InterstitialButton::Register(registry);
}

}  // namespace com::zarvo::ads
