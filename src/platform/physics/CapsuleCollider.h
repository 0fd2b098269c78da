#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class TypeRegistry;

/// A capsule whose `Height` counts both caps; `Direction` is its axis (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    static void Register(TypeRegistry& registry);
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int direction);
    ColliderGeometry Geometry(const glm::vec3& scale) const override;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};

}  // namespace platform
