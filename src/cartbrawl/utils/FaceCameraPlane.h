#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// Turns its object every frame, once the camera has moved, to the main camera's own
/// rotation: a sign or label lies flat in the view, upright and without tilt wherever it
/// is on the screen (one turned towards the camera's position leans at the screen's sides).
class FaceCameraPlane : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::Camera> m_camera;
};

}  // namespace com::zarvo::cartbrawl::utils
