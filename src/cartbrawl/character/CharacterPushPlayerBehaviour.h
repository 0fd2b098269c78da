/*
 * Declares the push behaviour that acts on a `CharacterIOMovement`, filling in the base class's
 * steps for preparing, stopping, locking and resuming.
 */
#pragma once
#include "cartbrawl/character/CharacterPushBehaviour.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::characterio {
class CharacterIOMovement;
}

namespace com::zarvo::cartbrawl::character {

/// Pushing and falling on the player's mover.
class CharacterPushPlayerBehaviour : public CharacterPushBehaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    // Null when `Prepare` found no mover on the object, so callers must check.
    characterio::CharacterIOMovement* Movement() const { return m_movement.Get(); }

    void StopMovement() override;
    void LockMovement() override;
    void ResumeMovement() override;

protected:
    void Prepare() override;

private:
    platform::Ref<characterio::CharacterIOMovement> m_movement;
};

}  // namespace com::zarvo::cartbrawl::character
