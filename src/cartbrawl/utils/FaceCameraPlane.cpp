#include "cartbrawl/utils/FaceCameraPlane.h"

#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::utils {

namespace {
// Turns within about a tenth of a degree (0.002 rad) of the last one leave the label as it
// is: a following camera's rotation wobbles in its last bits every frame, and turning every
// label again each frame costs far more than the wobble shows.
constexpr float kSameTurn = 1.0f - 5e-7f;  // the cosine of half that angle
bool SameTurn(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) >= kSameTurn; }
}  // namespace

void FaceCameraPlane::Register(platform::TypeRegistry& registry) { registry.Component<FaceCameraPlane>("FaceCameraPlane"); }

void FaceCameraPlane::Start() { m_camera = platform::Camera::Main(); }

void FaceCameraPlane::LateUpdate() {
    const platform::Camera* camera = m_camera.Get();
    if (!camera) return;
    const platform::Transform& view = camera->GetTransform();
    platform::Transform& own = GetTransform();
    const glm::quat rotation = view.Rotation();
    const platform::SceneObject* parent = Object().Parent();
    glm::quat parentRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (parent) {
        const platform::Transform& above = parent->GetTransform();
        parentRotation = m_turned && above.WorldStamp() == m_parentStamp ? m_parentRotation : above.Rotation();
        m_parentStamp = above.WorldStamp();
    }
    if (m_turned && SameTurn(rotation, m_cameraRotation) && SameTurn(parentRotation, m_parentRotation) && own.LocalRotation() == m_localRotation) return;
    own.SetRotation(rotation);
    m_turned = true;
    m_cameraRotation = rotation;
    m_parentRotation = parentRotation;
    m_localRotation = own.LocalRotation();
}

}  // namespace com::zarvo::cartbrawl::utils
