#include "cartbrawl/utils/FaceCameraPlane.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::utils {

void FaceCameraPlane::Register(platform::TypeRegistry& registry) { registry.Component<FaceCameraPlane>("FaceCameraPlane"); }

void FaceCameraPlane::Start() { m_camera = platform::Camera::Main(); }

void FaceCameraPlane::LateUpdate() {
    if (const platform::Camera* camera = m_camera.Get()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace com::zarvo::cartbrawl::utils
