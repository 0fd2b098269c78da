/*
 * Switches off its own object on enable once at least one match has been finished; nothing here
 * switches it back on.
 */
#include "cartbrawl/ui/FirstRunHint.h"

#include "cartbrawl/core/PlayerData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::ui {

void FirstRunHint::Register(platform::TypeRegistry& registry) { registry.Component<FirstRunHint>("FirstRunHint"); }

void FirstRunHint::OnEnable() {
    if (PlayerData::GamesPlayed() > 0) Object().SetActive(false);
}

}  // namespace com::zarvo::cartbrawl::ui
