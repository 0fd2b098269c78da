/*
 * A box-shaped collider that works out its scaled centre and half sizes on request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void BoxCollider::Register(TypeRegistry& registry) {
    registry.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("m_Size", &BoxCollider::m_Size, FieldLimit::WorldExtent());
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_Size = size;
    Invalidate();
}

ColliderGeometry BoxCollider::Geometry(const glm::vec3& scale) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = m_Center * scale;
    // A mirroring scale still gives positive half sizes: size 2 at scale -3 becomes 3.
    g.halfExtents = glm::abs(m_Size * scale) * 0.5f;
    return g;
}

}  // namespace platform
