#include "cartbrawl/character/CharacterAnimationPlayerBehaviour.h"

#include <glm/glm.hpp>

#include "platform/physics/Rigidbody.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAnimationPlayerBehaviour::Prepare() { m_rigidbody = GetComponent<platform::Rigidbody>(); }

float CharacterAnimationPlayerBehaviour::CurrentSpeed() const {
    const platform::Rigidbody* body = m_rigidbody.Get();
    return body ? glm::length(body->Velocity()) : 0.0f;
}

}  // namespace com::zarvo::cartbrawl::character::ai
