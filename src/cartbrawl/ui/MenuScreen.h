#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::ui {

/// The menu before a match; its upgrades panel shows from the third match on.
class MenuScreen : public platform::Behaviour {
public:
    /// Finished matches after which the upgrades panel shows.
    static constexpr int c_UpgradesAfterGames = 1;

    static void Register(platform::TypeRegistry& registry);

    /// Switches off the animator on the menu's object.
    void DisableAnimator();

    void Start() override;

    platform::Ref<platform::SceneObject> m_Upgrades;
};

}  // namespace com::zarvo::cartbrawl::ui
