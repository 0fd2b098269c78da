#pragma once
#include "cartbrawl/character/CharacterCarryWeightBehaviour.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::characterio {
class CharacterIOMovement;
}

namespace com::zarvo::cartbrawl::character {

/// Carry weight on the player's mover: its current speed is its top speed times the factor.
class CharacterCarryWeightPlayerBahaviour : public CharacterCarryWeightBehaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    characterio::CharacterIOMovement* CharacterMovement() const { return m_movement.Get(); }
    void ChangeSpeed(float percent) override;

protected:
    void Prepare() override;

private:
    platform::Ref<characterio::CharacterIOMovement> m_movement;
};

}  // namespace com::zarvo::cartbrawl::character
