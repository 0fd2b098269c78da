#pragma once
#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

/// What `Component::OnCollisionEnter` hears about a first contact, seen from the receiver:
/// the other collider and its body, a contact point, and the velocity of the other side
/// relative to the receiver's. Valid only during the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null when it is static
    glm::vec3 point{0.0f};           // world space
    glm::vec3 normal{0.0f};          // points from the other collider towards the receiver
    glm::vec3 relativeVelocity{0.0f};

    SceneObject& Object() const;
};

}  // namespace platform
