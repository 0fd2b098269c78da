#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::SetSize(const glm::vec3& size) {
    m_Size = size;
    Invalidate();
}

ColliderGeometry BoxCollider::Geometry(const glm::vec3& scale) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = m_Center * scale;
    g.halfExtents = glm::abs(m_Size * scale) * 0.5f;
    return g;
}

}  // namespace platform
