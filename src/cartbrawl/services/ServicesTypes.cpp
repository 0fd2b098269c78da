#include "cartbrawl/services/ServicesTypes.h"

#include "cartbrawl/services/AppTrackingTransparencyHelper.h"
#include "cartbrawl/services/FacebookInitializer.h"
#include "cartbrawl/services/GameAnalyticsInitializer.h"
#include "cartbrawl/services/LocalNotificationHelper.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"

namespace com::zarvo::cartbrawl::services {

void RegisterServicesTypes(platform::TypeRegistry& registry) {
    registry.Component<orbitpen::Analytics::GameAnalyticsInitializer>("GameAnalyticsInitializer");
    registry.Component<orbitpen::Facebook::FacebookInitializer>("FacebookInitializer");
    registry.Component<AppTrackingTransparencyHelper>("AppTrackingTransparencyHelper");
    platform::SceneManager::AddStaticCreator("GameAnalyticsInitializer", &orbitpen::Analytics::GameAnalyticsInitializer::Create);
    platform::SceneManager::AddStaticCreator("FacebookInitializer", &orbitpen::Facebook::FacebookInitializer::Create);
    ::LocalNotificationHelper::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::services
