/*
 * Applies the carry penalty to the mover on the same object, which Prepare looks up and
 * ChangeSpeed then uses.
 */
#include "cartbrawl/character/CharacterCarryWeightPlayerBahaviour.h"

#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void CharacterCarryWeightPlayerBahaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterCarryWeightPlayerBahaviour>("CharacterCarryWeightPlayerBahaviour")
        .Base<CharacterCarryWeightBehaviour>();
}

void CharacterCarryWeightPlayerBahaviour::Prepare() {
    m_movement = GetComponent<characterio::CharacterIOMovement>();
}

// Hands over a factor and not a speed, so no original speed is stored here: at half load with a
// penalty of 0.5 the mover receives 0.75.
void CharacterCarryWeightPlayerBahaviour::ChangeSpeed(float percent) {
    if (characterio::CharacterIOMovement* movement = m_movement.Get()) movement->AddSpeedModified(SpeedFactor(percent));
}

}  // namespace com::zarvo::cartbrawl::character
