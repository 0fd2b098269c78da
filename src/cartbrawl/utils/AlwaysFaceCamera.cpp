/*
 * Takes the main camera once in Start, then turns the object each frame along the line from its
 * own position to the camera's.
 */
#include "cartbrawl/utils/AlwaysFaceCamera.h"

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::utils {

void AlwaysFaceCamera::Register(platform::TypeRegistry& registry) {
    registry.Component<AlwaysFaceCamera>("AlwaysFaceCamera");
}

void AlwaysFaceCamera::Start() { m_camera = platform::Camera::Main(); }

void AlwaysFaceCamera::Update() {
    const platform::Camera* camera = Camera();
    if (!camera) return;
    const glm::vec3 toCamera = camera->GetTransform().Position() - GetTransform().Position();
    // When both positions practically coincide there is no direction to face, so the previous
    // rotation stays.
    if (glm::length(toCamera) < 1e-6f) return;
    GetTransform().SetRotation(platform::LookRotation(toCamera, platform::kUp));
}

}  // namespace com::zarvo::cartbrawl::utils
