#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// Turns its object every frame so that its forward axis points at the main camera, upright.
class AlwaysFaceCamera : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void Start() override;
    void Update() override;

private:
    platform::Camera* Camera() const { return m_camera.Get(); }
    platform::Ref<platform::Camera> m_camera;
};

}  // namespace com::zarvo::cartbrawl::utils
