/*
 * Decides once, at start, whether the upgrades panel shows, and makes DisableAnimator callable by
 * its registered name.
 */
#include "cartbrawl/ui/MenuScreen.h"

#include "cartbrawl/core/PlayerData.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::ui {

void MenuScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<MenuScreen>("MenuScreen")
        .Field("m_Upgrades", &MenuScreen::m_Upgrades)
        .Method("DisableAnimator", &MenuScreen::DisableAnimator);
}

void MenuScreen::DisableAnimator() {
    if (auto* animator = GetComponent<platform::Animator>()) animator->SetEnabled(false);
}

void MenuScreen::Start() {
    // With the limit at 1, one finished match still hides the panel and two show it.
    if (platform::SceneObject* upgrades = m_Upgrades.Get()) upgrades->SetActive(PlayerData::GamesPlayed() > c_UpgradesAfterGames);
}

}  // namespace com::zarvo::cartbrawl::ui
