/*
 * Connects collider components to the running physics system. Enabling attaches the collider,
 * disabling or destroying it detaches it, and a property change on an attached collider only asks
 * for a rebuild. Without a running system these calls do nothing beyond updating fields. World
 * bounds come from the transform and the scaled geometry, without asking the simulation.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsStates.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Collider::Register(TypeRegistry& registry) {
    registry.Component<Collider>("Collider")
        .Field("m_IsTrigger", &Collider::m_IsTrigger)
        .Field("m_Material", &Collider::m_Material)
        .Field("m_Center", &Collider::m_Center, FieldLimit::WorldPosition());
}
namespace {
// Only counts up, so a newer collider has a higher id and the id of a destroyed one does not come
// back.
std::uint64_t g_nextColliderId = 1;
}

Collider::Collider() : m_id(g_nextColliderId++) {}
Collider::~Collider() {
    // A collider deleted without its OnDestroy (engine teardown) still leaves the world.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this, true);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == m_IsTrigger) return;
    m_IsTrigger = trigger;
    Invalidate();
}

void Collider::SetSharedMaterial(PhysicMaterial* material) {
    if (material == m_Material) return;
    m_Material = material;
    Invalidate();
}

void Collider::SetCenter(const glm::vec3& center) {
    m_Center = center;
    Invalidate();
}

// Without state the collider is not in the physics, so there is nothing to rebuild; the fields are
// read when its shape is built.
void Collider::Invalidate() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate(*this);
}

void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Attach(*this);
}
void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}
void Collider::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this, true);
}
void Collider::OnDestroyMarked() {
    if (m_state && m_state->loud) m_state->loud->Mark(*m_state);
}

// A disabled or destroyed body does not end the search; the walk goes on to the ancestors.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* rb = detail::ComponentCast<Rigidbody>(c.get()))
                if (rb->IsActiveAndEnabled() && !rb->IsDestroyed()) return rb;
    return nullptr;
}

platform::Bounds Collider::Bounds() const {
    const Transform& t = GetTransform();
    const ColliderGeometry g = Geometry(t.LossyScale());
    const glm::quat r = t.Rotation();
    const glm::mat3 m = glm::mat3_cast(r);
    glm::mat3 absM;
    // Absolute entries turn local half sizes into world ones: half extents (2, 1, 1) turned 90
    // degrees about z become (1, 2, 1).
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) absM[c][row] = std::fabs(m[c][row]);
    platform::Bounds b;
    // g.center is already scaled, so it is only rotated and moved here.
    b.center = t.Position() + r * g.center;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: b.extents = absM * g.halfExtents; break;
        case ColliderGeometry::Kind::Sphere: b.extents = glm::vec3(g.radius); break;
        case ColliderGeometry::Kind::Capsule: {
            glm::vec3 axis(0.0f);
            axis[std::clamp(g.direction, 0, 2)] = g.halfHeight;
            // Bounds of the turned segment, grown by the radius on every side: an upright capsule
            // with half height 0.5 and radius 0.5 gets (0.5, 1, 0.5).
            b.extents = absM * axis + glm::vec3(g.radius);
            break;
        }
    }
    return b;
}

}  // namespace platform
