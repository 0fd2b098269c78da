/*
 * Turns a sphere's authored centre and radius into scaled geometry, and announces radius changes
 * through Invalidate.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::Register(TypeRegistry& registry) {
    registry.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("m_Radius", &SphereCollider::m_Radius, FieldLimit::WorldExtent());
}

void SphereCollider::SetRadius(float radius) {
    m_Radius = radius;
    Invalidate();
}

ColliderGeometry SphereCollider::Geometry(const glm::vec3& scale) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = m_Center * scale;
    const glm::vec3 s = glm::abs(scale);
    // The result must stay a sphere, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    g.radius = std::fabs(m_Radius) * std::max({s.x, s.y, s.z});
    return g;
}

}  // namespace platform
