#include "cartbrawl/ads/AdsTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void RegisterAdsTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::ads
