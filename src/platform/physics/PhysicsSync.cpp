// The scene into the simulation world before each step (and each query), and the step's
// results back into the scene.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystemImpl.h"

namespace platform {

namespace {
bool SamePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    // A unit quaternion's dot with itself can land a hair under the threshold in floats; an
    // unchanged pose must never read as a move (it would wake a sleeping body every step).
    if (p0 == p1 && q0 == q1) return true;
    const glm::vec3 d = glm::abs(p0 - p1);
    if (d.x > 1e-5f || d.y > 1e-5f || d.z > 1e-5f) return false;
    return std::fabs(glm::dot(q0, q1)) > 1.0f - 1e-7f;
}

int DepthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}
}  // namespace

void PhysicsSystem::Impl::TakeStepLength(float step) {
    if (step == lastStep) return;
    lastStep = step;
    for (auto& b : bodies) b->dirty = true;  // drag depends on the step
    loudBodies.all = true;
}

/// Brings the world up to date with the scene, in this order: what went away leaves, each
/// collider finds its body, changed bodies, layers and joints are rebuilt, then the poses
/// and velocities code set are taken.
void PhysicsSystem::Impl::Sync() {
    DropGoneBodies();
    AssignColliderRoles();
    RebuildBodies();
    RebuildMovedColliderLayers();
    BuildDirtyJoints();
    SortWriteOrder();
    PushBodyPoses();
    PushColliderPoses();
    loudColliders.DropQuiet();
}

/// Bodies gone dark without a hook reaching us (a deferred destroy) leave now; colliders
/// gone so leave in the role pass, which reads the same component anyway.
void PhysicsSystem::Impl::DropGoneBodies() {
    goneBodies.clear();
    for (PhysicsBodyState* b : Loud())
        if (b->rb->IsDestroyed() || !b->rb->IsActiveAndEnabled()) goneBodies.push_back(b->rb);
    for (Rigidbody* b : goneBodies) DetachBody(*b);
}

/// `Collider::AttachedRigidbody`, remembered: the walk up the parents looking through every
/// component is the dearest part of a sync, and its answer only changes when the chain of
/// parents changes, a body comes or goes on the collider's object or above it, or the body
/// found dies.
Rigidbody* PhysicsSystem::Impl::AttachedBodyOf(PhysicsColliderState& c) {
    const SceneObject& o = c.collider->Object();
    if (c.ownerKnown && c.ownerStamp.Same(o, false)) {
        if (!c.hasAttached) return nullptr;
        Rigidbody* rb = c.attached.Get();
        if (rb && rb->IsActiveAndEnabled() && !rb->IsDestroyed()) return rb;
    }
    Rigidbody* rb = c.collider->AttachedRigidbody();
    c.attached = rb;
    c.hasAttached = rb != nullptr;
    c.ownerKnown = true;
    c.ownerStamp.Take(o);
    return rb;
}

/// Who owns each collider: re-parenting and bodies coming and going change it. A solid
/// collider on a body's own object is part of its shape; any other has an object of its own.
void PhysicsSystem::Impl::AssignColliderRoles() {
    goneColliders.clear();
    for (PhysicsColliderState* cp : LoudColliders()) {
        PhysicsColliderState& c = *cp;
        if (c.collider->IsDestroyed() || (!c.parked && !c.collider->IsActiveAndEnabled())) {
            goneColliders.push_back(c.collider);
            continue;
        }
        if (c.parked) {  // stands where it was until switched on again
            c.poseSame = true;
            WatchObject(c, *c.collider);
            continue;
        }
        // Nothing on the way to the root moved or changed parents since the last sync, and
        // no body came or went (that marks the collider dirty): role, owner and scale stand,
        // and the collider rests out of these walks until one of them changes.
        if (!c.dirty && c.ownerKnown && c.role != PhysicsColliderState::Role::None &&
            c.poseStamp.Same(c.collider->Object(), true)) {
            c.poseSame = true;
            WatchObject(c, *c.collider);
            continue;
        }
        Rigidbody* rb = AttachedBodyOf(c);
        PhysicsBodyState* owner = rb ? rb->m_state : nullptr;
        const bool part = owner && &rb->Object() == &c.collider->Object() && !c.collider->IsTrigger();
        const auto role = part ? PhysicsColliderState::Role::BodyPart : PhysicsColliderState::Role::Own;
        c.poseSame = !c.dirty && c.poseStamp.Same(c.collider->Object(), true);
        const bool scaleChanged =
            !c.poseSame && glm::any(glm::notEqual(c.collider->GetTransform().LossyScale(), c.builtScale));
        if (role == c.role && owner == c.owner && !c.dirty && !scaleChanged) continue;
        c.poseSame = false;
        LeaveRole(c);
        c.role = role;
        c.owner = owner;
        c.dirty = true;
        if (part) {
            owner->parts.push_back(&c);
            owner->dirty = true;
            loudBodies.Mark(*owner);
        } else {
            BuildOwnObject(c);
        }
    }
    for (Collider* c : goneColliders) DetachCollider(*c, false);
}

/// Bodies whose parts, kind or step changed are built again; a new layer re-enters the world.
void PhysicsSystem::Impl::RebuildBodies() {
    for (PhysicsBodyState* b : Loud()) {
        // Depth changes only with the chain of parents, which an untouched transform keeps.
        const int depth = b->poseStamp.Same(b->rb->Object(), true) ? b->depth : DepthOf(b->rb->Object());
        if (depth != b->depth) {
            b->depth = depth;
            writeOrderDirty = true;
        }
        if (b->dirty || b->kinematic != b->rb->m_IsKinematic) {
            loudBodies.Mark(*b);
            BuildBody(*b);
        } else if (b->info.layer != LayerOf(b->rb->Object())) {
            loudBodies.Mark(*b);
            b->info.layer = LayerOf(b->rb->Object());
            world.removeRigidBody(b->body.get());
            world.addRigidBody(b->body.get(), GroupOf(b->info.layer), MaskOf(b->info.layer));
            if (b->kinematic) b->body->forceActivationState(DISABLE_DEACTIVATION);
            else b->body->activate(true);
        }
    }
}

void PhysicsSystem::Impl::RebuildMovedColliderLayers() {
    for (PhysicsColliderState* cp : LoudColliders()) {
        PhysicsColliderState& c = *cp;
        if (c.object && !c.parked && c.info.layer != LayerOf(c.collider->Object())) {
            BuildOwnObject(c);
            c.poseSame = false;
        }
    }
}

void PhysicsSystem::Impl::BuildDirtyJoints() {
    for (auto& j : joints)
        if (j->dirty) BuildJoint(*j);
    if (jointChainsChanged) SetJointChainIterations();
}

void PhysicsSystem::Impl::SortWriteOrder() {
    if (!writeOrderDirty) return;
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const PhysicsBodyState* x, const PhysicsBodyState* y) { return x->depth < y->depth; });
    for (std::size_t i = 0; i < writeOrder.size(); ++i) writeOrder[i]->rank = static_cast<std::uint32_t>(i);
    writeOrderDirty = false;
}

void PhysicsSystem::Impl::QuietDown(PhysicsBodyState& b) {
    if (!b.body || !b.inWorld || b.kinematic || b.dirty || !b.asleepBefore) return;
    if (b.body->getActivationState() != ISLAND_SLEEPING) return;
    const Rigidbody& rb = *b.rb;
    if (rb.m_velocityDirty || rb.m_pendingForce != glm::vec3(0.0f) || rb.m_pendingTorque != glm::vec3(0.0f) ||
        rb.m_pendingTorqueImpulse != glm::vec3(0.0f))
        return;
    WatchObject(b, *b.rb);
}

/// Body poses moved by code (a teleport, or a kinematic body's move), and velocities set by code.
void PhysicsSystem::Impl::PushBodyPoses() {
    for (PhysicsBodyState* bp : Loud()) {
        PhysicsBodyState& b = *bp;
        if (!b.body || !b.inWorld) continue;
        const SceneObject& object = b.rb->Object();
        const bool untouched = b.poseStamp.Same(object, true);
        const Transform& t = b.rb->GetTransform();
        const glm::vec3 p = untouched ? b.lastPos : t.Position();
        const glm::quat q = untouched ? b.lastRot : t.Rotation();
        if (!untouched) b.poseStamp.Take(object);
        if (!untouched && !SamePose(p, q, b.lastPos, b.lastRot)) {
            const btTransform pose = MakeTransform(p + q * b.com, q);
            if (b.kinematic) {
                b.body->setWorldTransform(pose);  // the step derives its velocity from the move
            } else {
                b.body->setCenterOfMassTransform(pose);
                b.body->activate(true);
            }
            MovedBox(*b.body);
            b.lastPos = p;
            b.lastRot = q;
        }
        Rigidbody& rb = *b.rb;
        if (rb.m_velocityDirty) {
            if (!b.kinematic) {
                b.body->setLinearVelocity(ToBt(rb.m_velocity));
                b.body->setAngularVelocity(ToBt(rb.m_angularVelocity));
                b.body->activate(true);
            }
            rb.m_velocityDirty = false;
        }
    }
}

/// A moved object's bounding box, for the queries before the next step. The step itself
/// first brings the box of every awake object up to date, so a sync just before it leaves
/// those to the step.
void PhysicsSystem::Impl::MovedBox(btCollisionObject& o) {
    if (!syncBeforeStep || !o.isActive()) world.updateSingleAabb(&o);
}

/// Colliders with objects of their own follow their transforms (static ones and followers).
void PhysicsSystem::Impl::PushColliderPoses() {
    for (PhysicsColliderState* cp : LoudColliders()) {
        PhysicsColliderState& c = *cp;
        if (c.poseSame) continue;
        c.poseStamp.Take(c.collider->Object());
        if (!c.object) continue;
        const Transform& t = c.collider->GetTransform();
        const glm::vec3 p = t.Position();
        const glm::quat q = t.Rotation();
        if (SamePose(p, q, c.lastPos, c.lastRot)) continue;
        const btTransform pose = MakeTransform(p + q * c.geometry.center, q);
        c.object->setWorldTransform(pose);
        if (c.info.isStatic) c.object->setInterpolationWorldTransform(pose);
        MovedBox(*c.object);
        c.lastPos = p;
        c.lastRot = q;
    }
}

/// Forces and torques added since the last step; the velocities before it, for impacts.
void PhysicsSystem::Impl::ApplyForces() {
    for (PhysicsBodyState* bp : Loud()) {
        PhysicsBodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        b.preStepVelocity = b.body ? ToGlm(b.body->getLinearVelocity()) : glm::vec3(0.0f);
        b.asleepBefore = b.body && b.body->getActivationState() == ISLAND_SLEEPING;
        if (!b.body || b.kinematic) {
            rb.m_pendingForce = rb.m_pendingTorque = rb.m_pendingTorqueImpulse = glm::vec3(0.0f);
            continue;
        }
        if (rb.m_pendingForce != glm::vec3(0.0f) || rb.m_pendingTorque != glm::vec3(0.0f) ||
            rb.m_pendingTorqueImpulse != glm::vec3(0.0f)) {
            SetFrozen(*b.body, b.info, false);  // a sleeping body would take none of it
            b.body->applyCentralForce(ToBt(rb.m_pendingForce));
            b.body->applyTorque(ToBt(rb.m_pendingTorque));
            b.body->applyTorqueImpulse(ToBt(rb.m_pendingTorqueImpulse));
            b.body->activate(true);
            rb.m_pendingForce = rb.m_pendingTorque = rb.m_pendingTorqueImpulse = glm::vec3(0.0f);
        }
    }
}

void PhysicsSystem::Impl::Simulate(float step) { world.stepSimulation(step, 0, step); }

/// Poses and velocities back to the scene, parents before children.
void PhysicsSystem::Impl::WriteBack() {
    // The loud bodies (the step woke some more) in the write order. A quiet child that a
    // parent's write moves along turns loud on the way and is written in its turn.
    const auto byRank = [](const PhysicsBodyState* x, const PhysicsBodyState* y) { return x->rank < y->rank; };
    writePass = Loud();
    std::sort(writePass.begin(), writePass.end(), byRank);
    std::size_t seen = loudBodies.list.size();
    for (std::size_t i = 0; i < writePass.size(); ++i) {
        WriteBody(*writePass[i]);
        for (; seen < loudBodies.list.size(); ++seen) {
            PhysicsBodyState* moved = loudBodies.list[seen];
            const auto rest = writePass.begin() + static_cast<std::ptrdiff_t>(i + 1);
            writePass.insert(std::upper_bound(rest, writePass.end(), moved, byRank), moved);
        }
    }
    for (PhysicsBodyState* b : writePass) QuietDown(*b);
    loudBodies.DropQuiet();
}

void PhysicsSystem::Impl::WriteBody(PhysicsBodyState& b) {
    if (!b.body || !b.inWorld) return;
    Rigidbody& rb = *b.rb;
    rb.m_velocity = ToGlm(b.body->getLinearVelocity());
    rb.m_angularVelocity = ToGlm(b.body->getAngularVelocity());
    if (b.kinematic) return;
    // A sleeping body has nothing new to write, unless a parent written just before it
    // moved it along: it keeps its own place in the world, as an awake one does.
    if (!b.body->isActive() && (b.depth == 0 || b.poseStamp.Same(rb.Object(), true))) return;
    const btTransform& w = b.body->getCenterOfMassTransform();
    const glm::quat q = glm::normalize(ToGlm(w.getRotation()));
    const glm::vec3 p = ToGlm(w.getOrigin()) - q * b.com;
    Transform& t = rb.GetTransform();
    t.SetPositionAndRotation(p, q);
    b.lastPos = t.Position();
    b.lastRot = t.Rotation();
    // Our own write: the next sync has nothing to take from this transform.
    b.poseStamp.Take(rb.Object());
}

}  // namespace platform
