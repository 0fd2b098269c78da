/*
 * Loads, edits and scales a capsule. The setters store the value as given and then invalidate, so
 * the physics rebuilds the shape later from the fields. Geometry turns those fields and the
 * object's scale into the radius and half height that the simulation shape and the bounds use.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void CapsuleCollider::Register(TypeRegistry& registry) {
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("m_Radius", &CapsuleCollider::m_Radius, FieldLimit::WorldExtent())
        .Field("m_Height", &CapsuleCollider::m_Height, FieldLimit::WorldExtent())
        .Custom("m_Direction", [](CapsuleCollider& c, const Json& v, LoadContext& ctx) {
            int d = 1;
            Decode(d, v, ctx);
            if (d < 0 || d > 2) ctx.Fail("direction must be 0 (x), 1 (y) or 2 (z)");
            c.m_Direction = d;
        });
}

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = radius;
    Invalidate();
}
void CapsuleCollider::SetHeight(float height) {
    m_Height = height;
    Invalidate();
}
// A bad axis is logged and the old one stays, with no rebuild.
void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    m_Direction = direction;
    Invalidate();
}

ColliderGeometry CapsuleCollider::Geometry(const glm::vec3& scale) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = m_Center * scale;
    // m_Direction is public and can bypass the setter; the clamp keeps the index into s valid.
    g.direction = std::clamp(m_Direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    const float across = g.direction == 0 ? std::max(s.y, s.z) : g.direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    g.radius = std::fabs(m_Radius) * across;
    // The caps are part of the height; a capsule shorter than its width is a sphere.
    g.halfHeight = std::max(0.0f, std::fabs(m_Height) * s[g.direction] * 0.5f - g.radius);
    return g;
}

}  // namespace platform
