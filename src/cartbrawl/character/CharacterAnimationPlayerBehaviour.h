#pragma once
#include "cartbrawl/character/CharacterAnimationBehaviour.h"

namespace platform {
class TypeRegistry;
class Rigidbody;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Animation speed from the player's rigid body.
class CharacterAnimationPlayerBehaviour : public CharacterAnimationBehaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The length of the rigid body's velocity.
    float CurrentSpeed() const override;
    platform::Rigidbody* Rigidbody() const { return m_rigidbody.Get(); }

protected:
    void Prepare() override;

private:
    platform::Ref<platform::Rigidbody> m_rigidbody;
};

}  // namespace com::zarvo::cartbrawl::character::ai
