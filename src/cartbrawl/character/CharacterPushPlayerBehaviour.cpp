/*
 * Carries out the stop, lock and resume steps of a push on the player's mover, which `Prepare`
 * looks up on the same object; without a mover all three do nothing.
 */
#include "cartbrawl/character/CharacterPushPlayerBehaviour.h"

#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void CharacterPushPlayerBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterPushPlayerBehaviour>("CharacterPushPlayerBehaviour").Base<CharacterPushBehaviour>();
}

void CharacterPushPlayerBehaviour::Prepare() { m_movement = GetComponent<characterio::CharacterIOMovement>(); }

void CharacterPushPlayerBehaviour::StopMovement() {
    if (auto* movement = m_movement.Get()) movement->ForceStop();
}

// Clears the same flag that `ResumeMovement` sets, so a lock needs a matching resume.
void CharacterPushPlayerBehaviour::LockMovement() {
    if (auto* movement = m_movement.Get()) movement->SetCanMove(false);
}

void CharacterPushPlayerBehaviour::ResumeMovement() {
    if (auto* movement = m_movement.Get()) movement->SetCanMove(true);
}

}  // namespace com::zarvo::cartbrawl::character
