/*
 * Starts the analytics service from a component made by a start-up creator, or earlier if some
 * code asks through IsInitialized. Both paths set the same static flag, which belongs to the
 * process and not to an instance.
 */
#include "cartbrawl/services/GameAnalyticsInitializer.h"

#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/AnalyticsService.h"

namespace com::zarvo::orbitpen::Analytics {

void GameAnalyticsInitializer::Register(platform::TypeRegistry& registry) {
    registry.Component<GameAnalyticsInitializer>("GameAnalyticsInitializer");
    platform::SceneManager::AddStaticCreator("GameAnalyticsInitializer", &GameAnalyticsInitializer::Create);
}

void GameAnalyticsInitializer::Create() {
    platform::World::Current().CreateObject("GameAnalytics Initializer").AddComponent<GameAnalyticsInitializer>();
}

// The first call does the work instead of answering false, so a caller that runs before Start can
// send events straight away.
bool GameAnalyticsInitializer::IsInitialized() {
    if (!_isInitialized) {
        platform::AnalyticsService::Initialize();
        _isInitialized = true;
    }
    return true;
}

void GameAnalyticsInitializer::Start() {
    platform::AnalyticsService::Initialize();
    _isInitialized = true;
}

}  // namespace com::zarvo::orbitpen::Analytics
