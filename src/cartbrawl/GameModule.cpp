/*
 * Fills the process-wide type registry with the game's types by calling one register function per
 * folder, in a fixed order, behind a guard keyed "game". The engine passed in plays no part: what
 * is registered belongs to the global registry, not to one engine.
 */
#include "cartbrawl/GameModule.h"

#include "cartbrawl/ads/AdsTypes.h"
#include "cartbrawl/camera/CameraTypes.h"
#include "cartbrawl/character/CharacterTypes.h"
#include "cartbrawl/character/ai/CharacterAiTypes.h"
#include "cartbrawl/characterio/CharacterIoTypes.h"
#include "cartbrawl/core/CoreTypes.h"
#include "cartbrawl/data/DataTypes.h"
#include "cartbrawl/product/ProductTypes.h"
#include "cartbrawl/services/ServicesTypes.h"
#include "cartbrawl/tutorial/TutorialTypes.h"
#include "cartbrawl/ui/UiTypes.h"
#include "cartbrawl/utils/UtilsTypes.h"
#include "platform/engine/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl {

void InstallGame(platform::Engine& engine) {
    (void)engine;
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    // The registry is global, so a second InstallGame in the same process, say for another engine,
    // must not run the list again. A folder added here goes after the folders that hold its base
    // types.
    if (registry.Once("game")) {
        // Base types first: later folders register types derived from them.
        com::zarvo::cartbrawl::core::RegisterCoreTypes(registry);
        com::zarvo::cartbrawl::character::RegisterCharacterTypes(registry);
        com::zarvo::cartbrawl::character::ai::RegisterCharacterAiTypes(registry);
        com::zarvo::characterio::RegisterCharacterIoTypes(registry);
        com::zarvo::camera::RegisterCameraTypes(registry);
        com::zarvo::cartbrawl::product::RegisterProductTypes(registry);
        com::zarvo::cartbrawl::data::RegisterDataTypes(registry);
        com::zarvo::cartbrawl::ui::RegisterUiTypes(registry);
        com::zarvo::cartbrawl::utils::RegisterUtilsTypes(registry);
        com::zarvo::cartbrawl::services::RegisterServicesTypes(registry);
        com::zarvo::cartbrawl::tutorial::RegisterTutorialTypes(registry);
        com::zarvo::ads::RegisterAdsTypes(registry);
    }
}

}  // namespace com::zarvo::cartbrawl
