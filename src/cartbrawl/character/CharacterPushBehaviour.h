#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"

namespace platform {
class TypeRegistry;
class Rigidbody;
}
namespace com::zarvo::cartbrawl::product {
class ProductGrabber;
}

namespace com::zarvo::cartbrawl::character {

class Character;

/// Both sides of a push: starting and landing one (taking the target's whole stack), and
/// being knocked down, lying for a while and getting up briefly protected. The variants
/// adapt it to how the character moves.
class CharacterPushBehaviour : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// This character starts a push.
    platform::Event<> OnPush;
    /// This character is hit (the impulse is applied); the argument is the pusher.
    platform::Event<CharacterPushBehaviour*> OnPushed;
    /// This character has got up and may move again.
    platform::Event<> OnFinishBePushed;
    /// This character's own push has finished.
    platform::Event<> OnFinishPushing;

    product::ProductGrabber* ProductGrabber() const { return m_ProductGrabber.Get(); }
    platform::Rigidbody* Rigidbody() const { return m_rigidbody.Get(); }
    character::Character* Character() const { return m_character.Get(); }
    bool IsInvincible() const { return m_IsInvincible; }
    bool IsFalling() const { return m_IsFalling; }
    /// Empty-handed and standing.
    bool CanPush() const;
    /// Neither falling nor protected.
    bool CanBePushed() const { return !m_IsFalling && !m_IsInvincible; }
    /// Whether a fall sequence runs now.
    bool IsBeingPushed() const;
    float PushForce() const { return m_PushForce; }

    virtual void StopMovement() = 0;
    virtual void LockMovement() = 0;
    virtual void ResumeMovement() = 0;

    /// The push area found a target: stand still, lock, play the push.
    void StartPushCharacter(CharacterPushBehaviour* otherCharacter);
    /// The hit: take the target's whole stack, then knock it down.
    void PushCharacter(CharacterPushBehaviour* otherCharacter);
    /// The push animation ended.
    void FinishPushCharacter();
    /// Starts the fall unless one is already under way.
    void BePushed(CharacterPushBehaviour* otherCharacter);

    /// Finds the rigid body and the character; variants then find their mover.
    void Start() override;

    // Authored values.
    float m_RecoveryTime = 1.0f;
    float m_PushForce = 10.0f;
    float m_InvincibilityTime = 0.0f;
    /// A layer mask holding one layer: where the character goes while it falls.
    platform::LayerMask m_NoCollisionLayer;
    platform::Ref<product::ProductGrabber> m_ProductGrabber;

protected:
    virtual void Prepare() {}

private:
    platform::Sequence DoBePushed(platform::Ref<CharacterPushBehaviour> otherCharacter);

    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<character::Character> m_character;
    bool m_IsInvincible = false;
    bool m_IsFalling = false;
    platform::SequenceHandle m_fallSequence;
};

}  // namespace com::zarvo::cartbrawl::character
