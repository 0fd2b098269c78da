/*
 * Compares the finished games with the minimum once, in Awake, and switches the object off when
 * there are too few; nothing here checks again or switches it back on.
 */
#include "cartbrawl/utils/ObjectEnableStateByLevel.h"

#include "cartbrawl/core/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::utils {

void ObjectEnableStateByLevel::Register(platform::TypeRegistry& registry) {
    registry.Component<ObjectEnableStateByLevel>("ObjectEnableStateByLevel")
        .Field("m_MinGamesPlayed", &ObjectEnableStateByLevel::m_MinGamesPlayed);
}

void ObjectEnableStateByLevel::Awake() {
    // Reaching the minimum is enough: with 3, two games hide the object and three leave it alone.
    if (PlayerData::GamesPlayed() >= m_MinGamesPlayed) return;
    platform::Log::Info("Disabling object " + Object().Name());
    Object().SetActive(false);
}

}  // namespace com::zarvo::cartbrawl::utils
