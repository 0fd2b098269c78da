#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class Animator;
}
namespace com::zarvo::characterio {
class CharacterIOMovement;
}
namespace com::zarvo::cartbrawl::product {
class ProductGrabber;
}

namespace com::zarvo::cartbrawl::character {

class CharacterPushBehaviour;

/// Drives the character's animator from its mover, grabber and push behaviour: running
/// speed every frame, carrying after every grab and drop, the push and the fall.
class CharacterAnimationBehaviour : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// World units per second as the animation shows them.
    virtual float CurrentSpeed() const = 0;
    characterio::CharacterIOMovement* CharacterMovement() const { return m_movement.Get(); }

    void ProductsUpated();
    void CharacterPush();
    /// Falls forwards when hit from behind (both facing the same way), else backwards.
    void CharacterPushed(CharacterPushBehaviour* otherCharacter);
    void CharacterPushedFinished();

    void Start() override;
    void Update() override;

    // Authored values.
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<product::ProductGrabber> m_ProductGrabber;
    platform::Ref<CharacterPushBehaviour> m_PushBehaviour;

protected:
    /// The variant finds what it measures the speed from.
    virtual void Prepare() {}

private:
    platform::Ref<characterio::CharacterIOMovement> m_movement;
};

}  // namespace com::zarvo::cartbrawl::character
