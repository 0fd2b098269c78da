#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

/// Swings its object about its starting rotation: each axis by sin(phase) × `angle`
/// degrees, the phase advancing by `speed` radians per second on that axis.
class LoopRotationSinusoid : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    glm::vec3 speed{0.0f};
    float angle = 0.0f;

    const glm::vec3& Amount() const { return amount; }
    const glm::vec3& OriginalRotation() const { return originalRotation; }

    void Start() override;
    void Update() override;

private:
    glm::vec3 amount{0.0f};
    glm::vec3 originalRotation{0.0f};
};
