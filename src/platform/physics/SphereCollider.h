/*
 * A collider described by one radius, which Geometry scales; writing m_Radius directly skips the
 * Invalidate call in SetRadius.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class TypeRegistry;

class SphereCollider : public Collider {
public:
    static void Register(TypeRegistry& registry);
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    ColliderGeometry Geometry(const glm::vec3& scale) const override;

    float m_Radius = 0.5f;
};

}  // namespace platform
