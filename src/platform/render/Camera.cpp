/*
 * Turns world points into screen pixels, pixels into rays, and the camera's pose and lens into
 * matrices for a GL renderer. All of it is computed on demand from the object's transform, the
 * public lens fields and the current `Screen` size, so nothing needs refreshing after a change.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

void Camera::Register(TypeRegistry& registry) {
    registry.Component<Camera>("Camera")
        .Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_NearClipPlane", &Camera::m_NearClipPlane)
        .Field("m_FarClipPlane", &Camera::m_FarClipPlane)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor);
}

Camera* Camera::Main() {
    for (Camera* c : World::Current().FindAll<Camera>())
        if (c->IsActiveAndEnabled() && c->Object().CompareTag("MainCamera")) return c;
    return nullptr;
}

// The default 540 x 960 gives 0.5625. `Screen::SetSize` keeps the height at one or more, so this
// does not divide by zero.
float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    // Camera space: x right, y up, z forward.
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float tanHalf = std::tan(glm::radians(m_FieldOfView) * 0.5f);
    float z = local.z;
    // Keeps the divisions below finite for a point level with the camera, and keeps its sign. The
    // z returned is still the unclamped one.
    if (std::abs(z) < 1e-6f) z = z < 0.0f ? -1e-6f : 1e-6f;
    // With 60 degrees on a 960 pixel high screen, a point 1 up and 2 ahead gets ndcY 1 / (2 *
    // 0.577) = 0.866, so y = 1.866 * 480, about 896. Behind the camera the negative z mirrors x
    // and y, so callers must look at the returned z first.
    const float ndcX = local.x / (z * tanHalf * Aspect());
    const float ndcY = local.y / (z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::Width()), (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::Height()),
            local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& t = GetTransform();
    const float tanHalf = std::tan(glm::radians(m_FieldOfView) * 0.5f);
    const float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    // A point on the plane one unit ahead, undoing the projection of `WorldToScreenPoint`. The
    // middle pixel gives (0, 0, 1), straight forward.
    const glm::vec3 local{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
    return {t.Position(), glm::normalize(t.Rotation() * local)};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our camera looks along +z; GL's eye looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(m_FieldOfView), Aspect(), m_NearClipPlane, m_FarClipPlane);
}

}  // namespace platform
