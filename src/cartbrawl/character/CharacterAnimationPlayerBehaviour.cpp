/*
 * Measures the animation speed from the rigid body on the same object. The base class calls
 * Prepare from Start to store the body and then polls CurrentSpeed from Update.
 */
#include "cartbrawl/character/CharacterAnimationPlayerBehaviour.h"

#include <glm/glm.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAnimationPlayerBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<ai::CharacterAnimationPlayerBehaviour>("CharacterAnimationPlayerBehaviour")
        .Base<CharacterAnimationBehaviour>();
}

void CharacterAnimationPlayerBehaviour::Prepare() { m_rigidbody = GetComponent<platform::Rigidbody>(); }

// Counts all three axes, so vertical motion adds to the speed. Without a body the speed is 0.
float CharacterAnimationPlayerBehaviour::CurrentSpeed() const {
    const platform::Rigidbody* body = m_rigidbody.Get();
    return body ? glm::length(body->Velocity()) : 0.0f;
}

}  // namespace com::zarvo::cartbrawl::character::ai
