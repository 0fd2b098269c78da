#pragma once
#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

/// One hit of a cast or an overlap query.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // along the cast; 0 for what touches the start

    SceneObject& Object() const;
};

}  // namespace platform
