/*
 * Registers the service components in one call. Three of them, all but
 * AppTrackingTransparencyHelper, also add a start-up creator while registering, so this call
 * decides which service objects get created too.
 */
#include "cartbrawl/services/ServicesTypes.h"

#include "cartbrawl/services/AppTrackingTransparencyHelper.h"
#include "cartbrawl/services/FacebookInitializer.h"
#include "cartbrawl/services/GameAnalyticsInitializer.h"
#include "cartbrawl/services/LocalNotificationHelper.h"

namespace com::zarvo::cartbrawl::services {

void RegisterServicesTypes(platform::TypeRegistry& registry) {
    orbitpen::Analytics::GameAnalyticsInitializer::Register(registry);
    orbitpen::Facebook::FacebookInitializer::Register(registry);
    AppTrackingTransparencyHelper::Register(registry);
    ::LocalNotificationHelper::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::services
