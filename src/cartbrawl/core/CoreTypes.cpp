/*
 * Adds the match controller and the stored player data to the type registry through their Register
 * functions.
 */
#include "cartbrawl/core/CoreTypes.h"

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"

namespace com::zarvo::cartbrawl::core {

void RegisterCoreTypes(platform::TypeRegistry& registry) {
    GameController::Register(registry);
    PlayerData::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::core
