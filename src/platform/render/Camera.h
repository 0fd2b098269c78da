#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

/// A perspective camera looking along its object's forward (+z), up its object's up.
/// `m_FieldOfView` is the vertical angle in degrees; the aspect comes from `Screen`.
class Camera : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    glm::vec4 m_BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// The enabled camera on an active object tagged "MainCamera" (the first created), or null.
    static Camera* Main();

    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float Aspect() const;

    /// Screen pixels of a world point: x right and y up from the bottom-left corner, z the
    /// distance in front of the camera along its forward (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The ray from the camera through a pixel (x right, y up from the bottom-left corner).
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    /// For a GL renderer: world to eye space (right-handed, looking down -z). The world is
    /// left-handed (x right, y up, z forward), so this mirrors z and flips the winding of
    /// triangles (cull the other face, or flip the front-face rule) ...
    glm::mat4 ViewMatrix() const;
    /// ... and eye space to clip space (GL conventions, depth -1..1).
    glm::mat4 ProjectionMatrix() const;
};

}  // namespace platform
