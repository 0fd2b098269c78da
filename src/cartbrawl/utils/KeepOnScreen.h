#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// Keeps a sign in the world readable at the side of the screen. Every frame, once the
/// camera has moved, it slides its object along the camera's right, away from its resting
/// place, by as much as the sign (`m_HalfWidth` world units either side of its point)
/// reaches past the screen's left or right border less `m_Margin` pixels; never further
/// than `m_MaxShift` world units, so a sign whose place leaves the view goes with it.
class KeepOnScreen : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// World units the object stands aside from its resting place this frame (+ right).
    float Shift() const { return m_shift; }

    void Start() override;
    void LateUpdate() override;

private:
    float m_HalfWidth = 1.0f;
    float m_Margin = 8.0f;
    float m_MaxShift = 1.5f;

    platform::Ref<platform::Camera> m_camera;
    glm::vec3 m_rest{0.0f};
    float m_shift = 0.0f;
};

}  // namespace com::zarvo::cartbrawl::utils
