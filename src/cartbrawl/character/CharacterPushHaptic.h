#pragma once
#include "platform/scene/Component.h"

namespace com::zarvo::cartbrawl::character {

class CharacterPushBehaviour;

/// A short vibration each time the character on this object is pushed.
class CharacterPushHaptic : public platform::Behaviour {
public:
    void Start() override;

private:
    void Pushed(CharacterPushBehaviour* otherCharacter);
};

}  // namespace com::zarvo::cartbrawl::character
