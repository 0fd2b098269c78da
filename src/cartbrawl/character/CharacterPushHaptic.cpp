/*
 * Links the push behaviour on the same object to the device's haptics: `Start` subscribes, and
 * each pushed event then plays one haptic if the device can vibrate. Without a push behaviour the
 * component stays idle.
 */
#include "cartbrawl/character/CharacterPushHaptic.h"

#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Haptics.h"

namespace com::zarvo::cartbrawl::character {

void CharacterPushHaptic::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterPushHaptic>("CharacterPushHaptic");
}

void CharacterPushHaptic::Start() {
    if (auto* push = GetComponent<CharacterPushBehaviour>()) push->OnPushed.Add(this, &CharacterPushHaptic::Pushed);
}

void CharacterPushHaptic::Pushed(CharacterPushBehaviour* /*otherCharacter*/) {
    if (platform::Haptics::CanVibrate()) platform::Haptics::Peek();
}

}  // namespace com::zarvo::cartbrawl::character
