#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {

class CharacterPushBehaviour;

/// A short vibration each time the character on this object is pushed.
class CharacterPushHaptic : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    void Start() override;

private:
    void Pushed(CharacterPushBehaviour* otherCharacter);
};

}  // namespace com::zarvo::cartbrawl::character
