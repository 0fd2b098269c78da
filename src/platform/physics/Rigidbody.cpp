/*
 * Keeps the authored settings and velocities of a body and hands changes to the current physics
 * system. Setters that affect how the body is built store the field and then call Invalidate,
 * while velocities, forces and wake-ups only leave values or a dirty flag here and call Poke, so
 * the body is picked up at the next step. Attach and Detach follow enabling, disabling and
 * destruction. Pose calls go straight to the transform. A setter may run without a physics system
 * or without m_state; the fields then simply hold the value.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsStates.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
/// A list of names ("FreezeRotationX", "FreezePosition", ...) or the flags as a number.
void DecodeConstraints(Rigidbody& rb, const Json& v, LoadContext& ctx) {
    static const std::vector<std::pair<std::string, RigidbodyConstraints>> names = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll},
    };
    if (JsonIsNumber(v)) {
        int bits = 0;
        Decode(bits, v, ctx);
        // FreezeAll is 126 (bits 1 to 6), so 112, which is FreezeRotation, passes, while 1 or 128
        // has a bit outside it and is reported.
        if (bits & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) ctx.Fail("unknown constraint bits");
        rb.m_Constraints = static_cast<RigidbodyConstraints>(bits);
        return;
    }
    // Names are combined with OR, so order and duplicates do not matter: FreezePositionY (4) with
    // FreezeRotation (112) gives 116. An empty list leaves None.
    RigidbodyConstraints all = RigidbodyConstraints::None;
    const std::size_t n = JsonArraySize(v, ctx);
    for (std::size_t i = 0; i < n; ++i) {
        FieldScope scope(ctx, ElementName(i));
        RigidbodyConstraints one = RigidbodyConstraints::None;
        DecodeEnum(one, JsonArrayAt(v, i), ctx, names);
        all = all | one;
    }
    rb.m_Constraints = all;
}
}  // namespace

void Rigidbody::Register(TypeRegistry& registry) {
    registry.Component<Rigidbody>("Rigidbody")
        .Custom("m_Mass", [](Rigidbody& rb, const Json& v, LoadContext& ctx) {
            float m = 1.0f;
            Decode(m, v, ctx);
            // Written as a negated comparison so that NaN fails too. AddForce divides by the mass,
            // so zero must not get through.
            if (!(m > 0.0f)) ctx.Fail("mass must be positive");
            rb.m_Mass = m;
        })
        .Field("m_Drag", &Rigidbody::m_Drag)
        .Field("m_AngularDrag", &Rigidbody::m_AngularDrag)
        .Field("m_UseGravity", &Rigidbody::m_UseGravity)
        .Field("m_IsKinematic", &Rigidbody::m_IsKinematic)
        .Custom("m_Constraints", &DecodeConstraints)
        .Enum("m_Interpolate", &Rigidbody::m_Interpolate,
              {{"None", RigidbodyInterpolation::None},
               {"Interpolate", RigidbodyInterpolation::Interpolate},
               {"Extrapolate", RigidbodyInterpolation::Extrapolate}})
        .Enum("m_CollisionDetection", &Rigidbody::m_CollisionDetection,
              {{"Discrete", CollisionDetectionMode::Discrete},
               {"Continuous", CollisionDetectionMode::Continuous},
               {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
               {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
}

// Only a body that still has state is detached here, and Current() is tested because a body may
// outlive the physics system.
Rigidbody::~Rigidbody() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}

// Callers write their fields before this call, so the system finds the new values whenever it
// reads them. Without state there is nothing built to renew.
void Rigidbody::Invalidate() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate(*this);
}

// Marks the state in the list it belongs to, if any. The values themselves stay in this object's
// fields, so Poke carries no data.
void Rigidbody::Poke() {
    if (m_state && m_state->loud) m_state->loud->Mark(*m_state);
}

void Rigidbody::SetMass(float mass) {
    // The negated test also refuses NaN. A refused mass leaves the old one in place and rebuilds
    // nothing.
    if (!(mass > 0.0f)) {
        Log::Error("Rigidbody: mass must be positive");
        return;
    }
    m_Mass = mass;
    Invalidate();
}
void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison is false.
    m_Drag = std::max(0.0f, drag);
    Invalidate();
}
void Rigidbody::SetAngularDrag(float drag) {
    m_AngularDrag = std::max(0.0f, drag);
    Invalidate();
}
void Rigidbody::SetUseGravity(bool use) {
    m_UseGravity = use;
    Invalidate();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    // Without this return, setting the same mode again would stop a moving body.
    if (kinematic == m_IsKinematic) return;
    m_IsKinematic = kinematic;
    // Pending forces are cleared along with the velocities, so that a push gathered before the
    // switch cannot act after it.
    m_velocity = m_angularVelocity = m_pendingForce = m_pendingTorque = m_pendingTorqueImpulse = glm::vec3(0.0f);
    m_velocityDirty = true;
    Invalidate();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // The masks read m_Constraints, so it must be set before they are applied. With
    // FreezePositionY, a velocity of (3, 4, 5) becomes (3, 0, 5) at once.
    m_Constraints = constraints;
    m_velocity *= LinearMask();
    m_angularVelocity *= AngularMask();
    m_velocityDirty = true;
    Invalidate();
}
void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    m_CollisionDetection = mode;
    Invalidate();
}

// Gives 1 for a free axis and 0 for a frozen one, so that multiplying by it component by component
// removes motion along frozen axes.
glm::vec3 Rigidbody::LinearMask() const {
    return {HasAny(m_Constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(m_Constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(m_Constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
glm::vec3 Rigidbody::AngularMask() const {
    return {HasAny(m_Constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(m_Constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(m_Constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (m_IsKinematic) return;  // a kinematic body's velocity comes from its motion
    m_velocity = velocity * LinearMask();
    // The flag makes the next sync take the velocity from here; a velocity change needs no
    // rebuild, so this calls Poke and not Invalidate.
    m_velocityDirty = true;
    Poke();
}
void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (m_IsKinematic) return;
    m_angularVelocity = velocity * AngularMask();
    m_velocityDirty = true;
    Poke();
}

// Force and Acceleration add up in m_pendingForce until the next step, while the other two modes
// change m_velocity now, so Velocity() shows them at once. With mass 2, an Acceleration of 10 is
// stored as a force of 20, and an Impulse of 6 adds 3 to the velocity.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (m_IsKinematic) return;
    Poke();
    switch (mode) {
        case ForceMode::Force: m_pendingForce += force; break;
        case ForceMode::Acceleration: m_pendingForce += force * m_Mass; break;
        case ForceMode::Impulse:
            m_velocity += force / m_Mass * LinearMask();
            m_velocityDirty = true;
            break;
        case ForceMode::VelocityChange:
            m_velocity += force * LinearMask();
            m_velocityDirty = true;
            break;
    }
}

// Only VelocityChange alters the angular velocity here. Impulses get a field of their own because
// they count in full, whereas a pending torque acts over the length of the step.
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (m_IsKinematic) return;
    Poke();
    switch (mode) {
        case ForceMode::Force: m_pendingTorque += torque; break;
        case ForceMode::Acceleration: m_pendingTorque += torque * m_Mass; break;
        // Turning an angular impulse into a velocity needs the inertia of the built shape,
        // so it waits for the next step.
        case ForceMode::Impulse: m_pendingTorqueImpulse += torque; break;
        case ForceMode::VelocityChange:
            m_angularVelocity += torque * AngularMask();
            m_velocityDirty = true;
            break;
    }
}

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }
glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::MovePosition(const glm::vec3& position) { GetTransform().SetPosition(position); }
void Rigidbody::MoveRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

// Reports false when there is no physics system or the body has no state in it.
bool Rigidbody::IsSleeping() const {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && m_state && s->IsSleeping(*this);
}
void Rigidbody::WakeUp() {
    m_velocityDirty = true;  // the next sync wakes the body
    Poke();
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Attach(*this);
}
// Unlike the destructor, this does not look at m_state first, so Detach may be called for a body
// that holds none.
void Rigidbody::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}
void Rigidbody::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}

}  // namespace platform
