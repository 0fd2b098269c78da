// Building and tearing down the simulation objects behind colliders, bodies and joints,
// and the rules that decide which objects may meet at all.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystemImpl.h"
#include "platform/physics/ShapelessShape.h"
#include "platform/scene/ProjectSettings.h"

namespace platform {

namespace {
// The fewest solver passes at which a carried stack of ten light boxes still holds together
// going round at full speed (45 lets the stiff stack stray too far at the start). The passes
// a correction needs to run through a chain of joints grow with the square of its length, so
// a shorter stack gets fewer (seven boxes 25, four or fewer 10, the solver's own count).
constexpr int kJointSolverIterations = 50;
constexpr int kTallStackJoints = 10;
constexpr int kFewestJointIterations = 10;

int IterationsForChain(int joints) {
    const int scaled = (kJointSolverIterations * joints * joints + kTallStackJoints * kTallStackJoints - 1) /
                       (kTallStackJoints * kTallStackJoints);
    return std::clamp(scaled, kFewestJointIterations, kJointSolverIterations);
}
// The solver stops passing over an island once a pass changes its impulses by less than
// this (the sum of their squares): a stack carried steadily settles in a few passes.
constexpr float kSolverResidual = 1e-5f;
// Seconds a body must stay below its sleeping thresholds before it may sleep (Bullet's own
// default is 2): resting products stop costing anything soon after they land.
constexpr float kTimeToSleep = 0.5f;
constexpr float kSleepLinear = 0.4f;
constexpr float kSleepAngular = 0.5f;

// Bullet's drag multiplies the velocity by (1 - d)^dt; ours slows it by drag * dt per step.
float DampingFor(float drag, float step) {
    const float perStep = std::clamp(drag * step, 0.0f, 0.999f);
    if (perStep <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f - perStep, 1.0f / step);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    std::unique_ptr<btCollisionShape> shape;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            const glm::vec3 h = glm::max(g.halfExtents, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The margin sits inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            shape = std::move(box);
            break;
        }
        case ColliderGeometry::Kind::Sphere: shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f)); break;
        case ColliderGeometry::Kind::Capsule: {
            const float r = std::max(g.radius, 1e-4f);
            const float h = g.halfHeight * 2.0f;
            if (g.direction == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (g.direction == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    return shape;
}

btTransform AxisFrame(const ConfigurableJoint& j) {
    glm::vec3 x = glm::length(j.m_Axis) > 1e-6f ? glm::normalize(j.m_Axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = j.m_SecondaryAxis - x * glm::dot(x, j.m_SecondaryAxis);
    if (glm::length(y) < 1e-6f) y = std::fabs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    y = glm::normalize(y - x * glm::dot(x, y));
    const glm::vec3 z = glm::cross(x, y);
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, ToBt(j.m_Anchor));
}

btTransform ObjectPose(const Component& c) {
    const Transform& t = c.GetTransform();
    return MakeTransform(t.Position(), t.Rotation());
}
}  // namespace

int MaskOf(int layer) {
    unsigned mask = 0;
    const ProjectSettings& s = PhysicsSystem::Current()->Settings();
    for (int b = 0; b < 32; ++b)
        if (s.LayersCollide(layer, b)) mask |= 1u << static_cast<unsigned>(b);
    return static_cast<int>(mask);
}

// --- the world ------------------------------------------------------------------------------

PhysicsSystem::Impl::Impl() {
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&triggerPairs);
    dispatcher.setNearCallback(&NearCallback);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_splitImpulse = 1;
    // Each island is solved on its own: one carried stack's many joint passes would
    // otherwise be spent on every contact of the islands batched with it.
    world.getSolverInfo().m_minimumSolverBatchSize = 1;
    world.getSolverInfo().m_leastSquaresResidualThreshold = kSolverResidual;
    gDeactivationTime = kTimeToSleep;
}

PhysicsSystem::Impl::~Impl() {
    for (auto& j : joints) DestroyConstraint(*j);
    for (auto& c : colliders) DestroyOwnObject(*c);
    for (auto& b : bodies) DestroyBody(*b);
    for (auto& c : colliders) c->collider->m_state = nullptr;
    for (auto& b : bodies) b->rb->m_state = nullptr;
    for (auto& j : joints) j->joint->m_state = nullptr;
}

// --- pair rules -----------------------------------------------------------------------------

bool PhysicsSystem::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
    const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!i0 || !i1) return true;
    return impl->ShouldPair(*i0, *i1);
}

namespace {
/// Whether the solver moves the object: a dynamic body, or a collider that follows one.
bool MovedBySolver(const btCollisionObject* o) {
    const auto* i = static_cast<const ObjectInfo*>(o->getUserPointer());
    const PhysicsBodyState* b = i ? i->owner : nullptr;
    return b && b->body && !b->kinematic;
}
}  // namespace

// Triggers are tested exactly after the step; the narrow phase works on solid pairs only,
// and only where a dynamic body takes part: a kinematic body against the floor or another
// kinematic body has nothing to solve and sends no collision message (the characters
// would otherwise be tested against the floor every step).
void PhysicsSystem::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return;
    // Two sleeping objects (most pairs: products resting side by side or on a static
    // object): the narrow phase would skip them, and one of them is always a body the
    // solver moves, so nothing below applies.
    if (!o0->isActive() && !o1->isActive()) return;
    if (!MovedBySolver(o0) && !MovedBySolver(o1)) {
        // A pair that was dynamic until now (a body made kinematic) keeps no stale contacts.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            d.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

namespace {
/// Calls `fn` with every collider the object stands for, without gathering them first: the
/// broad phase asks about every new pair of bounding boxes that meet.
template <class Fn>
void ForEachColliderOf(const ObjectInfo& i, Fn&& fn) {
    if (i.collider) fn(i.collider->collider);
    if (i.body)
        for (const PhysicsColliderState* p : i.body->parts) fn(p->collider);
}
}  // namespace

bool PhysicsSystem::Impl::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
    if (a.trigger && b.trigger) return false;  // two triggers never meet
    // A body without a collider (a carrier's anchor) has nothing to touch or to enter with.
    if (a.shapeless || b.shapeless) return false;
    if (a.isStatic && b.isStatic) return false;
    if (a.owner && a.owner == b.owner) return false;  // a body and what follows it
    if (!ignored.empty()) {
        // Apart only when every pair of their colliders is ignored.
        bool any = false, all = true;
        ForEachColliderOf(a, [&](const Collider* x) {
            ForEachColliderOf(b, [&](const Collider* y) {
                any = true;
                if (all && !ignored.count(MakeKey(x->Id(), y->Id()))) all = false;
            });
        });
        if (any && all) return false;
    }
    return true;
}

// --- teardown -------------------------------------------------------------------------------

void PhysicsSystem::Impl::DestroyConstraint(PhysicsJointState& j) {
    if (!j.constraint) return;
    // What the joint held may have fallen asleep held; let go, it moves again.
    if (j.a && j.a->body) j.a->body->activate(true);
    if (j.b && j.b->body) j.b->body->activate(true);
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    jointChainsChanged = true;
    j.a = j.b = nullptr;
}

void PhysicsSystem::Impl::DestroyOwnObject(PhysicsColliderState& c) {
    if (c.object) {
        world.removeRigidBody(c.object.get());
        c.object.reset();
    }
}

void PhysicsSystem::Impl::DestroyBody(PhysicsBodyState& b) {
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) {
            DestroyConstraint(*j);
            j->dirty = true;
        }
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body.reset();
}

void PhysicsSystem::Impl::LeaveRole(PhysicsColliderState& c) {
    if (c.role == PhysicsColliderState::Role::BodyPart && c.owner) {
        std::erase(c.owner->parts, &c);
        c.owner->dirty = true;
        loudBodies.Mark(*c.owner);
    }
    DestroyOwnObject(c);
    c.role = PhysicsColliderState::Role::None;
    c.owner = nullptr;
}

void PhysicsSystem::Impl::DropPairsOf(std::uint64_t id) {
    std::erase_if(triggers, [id](const auto& e) { return e.first.first == id || e.first.second == id; });
    std::erase_if(touching, [id](const Key& k) { return k.first == id || k.second == id; });
    touchingEdited = true;
}

void PhysicsSystem::Impl::Refresh(btCollisionObject* o) {
    if (o && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
}

void PhysicsSystem::Impl::RefreshObjectOf(const Collider& c) {
    const PhysicsColliderState* s = c.m_state;
    if (!s) return;
    if (s->object) Refresh(s->object.get());
    if (s->role == PhysicsColliderState::Role::BodyPart && s->owner && s->owner->body && s->owner->inWorld)
        Refresh(s->owner->body.get());
}

void PhysicsSystem::Impl::DetachCollider(Collider& collider, bool destroyed) {
    if (destroyed && !ignored.empty()) {
        const std::uint64_t id = collider.Id();
        std::erase_if(ignored, [id](const Key& k) { return k.first == id || k.second == id; });
    }
    PhysicsColliderState* s = collider.m_state;
    if (!s) return;
    DropPairsOf(collider.Id());
    LeaveRole(*s);
    collider.m_state = nullptr;
    std::erase_if(colliders, [s](const auto& p) { return p.get() == s; });
    loudColliders.all = true;
}

void PhysicsSystem::Impl::DetachBody(Rigidbody& rb) {
    PhysicsBodyState* s = rb.m_state;
    if (!s) return;
    for (PhysicsColliderState* p : s->parts) {
        p->role = PhysicsColliderState::Role::None;
        p->owner = nullptr;
        p->dirty = true;
        loudColliders.Mark(*p);
    }
    s->parts.clear();
    for (auto& c : colliders)
        if (c->owner == s) {
            LeaveRole(*c);
            c->dirty = true;
            loudColliders.Mark(*c);
        }
    DestroyBody(*s);
    rb.m_state = nullptr;
    std::erase_if(bodies, [s](const auto& p) { return p.get() == s; });
    loudBodies.all = true;
    writeOrderDirty = true;
    ForgetOwnersUnder(rb.Object());
}

/// A body came or went on `o`: the colliders on it and below it may belong to another body
/// now. Colliders elsewhere keep what they found.
void PhysicsSystem::Impl::ForgetOwnersUnder(const SceneObject& o) {
    for (const auto& component : o.Components())
        if (const auto* collider = detail::ComponentCast<Collider>(component.get()); collider && collider->m_state) {
            collider->m_state->ownerKnown = false;
            loudColliders.Mark(*collider->m_state);
        }
    for (const SceneObject* child : o.Children()) ForgetOwnersUnder(*child);
}

// --- building -------------------------------------------------------------------------------

void PhysicsSystem::Impl::BuildShape(PhysicsColliderState& c) {
    c.builtScale = c.collider->GetTransform().LossyScale();
    c.geometry = c.collider->Geometry(c.builtScale);
    c.shape = MakeShape(c.geometry);
    c.dirty = false;
}

void PhysicsSystem::Impl::BuildOwnObject(PhysicsColliderState& c) {
    DestroyOwnObject(c);
    BuildShape(c);
    const bool follows = c.owner != nullptr;
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, c.shape.get(), btVector3(0, 0, 0));
    c.object = std::make_unique<btRigidBody>(ci);
    btRigidBody& o = *c.object;
    int flags = o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (follows) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    c.info = ObjectInfo{};
    c.info.collider = &c;
    c.info.owner = c.owner;
    c.info.layer = LayerOf(c.collider->Object());
    c.info.trigger = c.collider->IsTrigger();
    c.info.isStatic = !follows;
    c.info.serial = ++serials;
    o.setUserPointer(&c.info);
    const Transform& t = c.collider->GetTransform();
    c.lastPos = t.Position();
    c.lastRot = t.Rotation();
    const btTransform pose = MakeTransform(c.lastPos + c.lastRot * c.geometry.center, c.lastRot);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    world.addRigidBody(&o, GroupOf(c.info.layer), MaskOf(c.info.layer));
    if (follows) o.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsSystem::Impl::BuildBody(PhysicsBodyState& b) {
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    btCollisionShape* shape = BuildBodyShape(b);
    ConfigureBody(b, *shape);
    PlaceBody(b);
    b.inWorld = true;
    b.dirty = false;
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) j->dirty = true;
}

/// The body's shape from its parts: the one collider itself, or a compound of them around
/// their mean centre (the centre of mass).
btCollisionShape* PhysicsSystem::Impl::BuildBodyShape(PhysicsBodyState& b) {
    // Keep the parts in creation order so child indices are stable.
    std::sort(b.parts.begin(), b.parts.end(),
              [](const PhysicsColliderState* x, const PhysicsColliderState* y) { return x->collider->Id() < y->collider->Id(); });
    for (PhysicsColliderState* p : b.parts) BuildShape(*p);

    b.com = glm::vec3(0.0f);
    for (PhysicsColliderState* p : b.parts) b.com += p->geometry.center;
    if (!b.parts.empty()) b.com /= static_cast<float>(b.parts.size());

    b.compound.reset();
    b.usesCompound = false;
    if (b.parts.size() == 1) return b.parts.front()->shape.get();
    if (b.parts.empty()) {
        if (!b.empty) b.empty = std::make_unique<ShapelessShape>();
        return b.empty.get();
    }
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    for (PhysicsColliderState* p : b.parts) {
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBt(p->geometry.center - b.com));
        b.compound->addChildShape(local, p->shape.get());
    }
    b.usesCompound = true;
    return b.compound.get();
}

/// Mass, flags, drag, sleep thresholds, frozen axes and the sweep of fast small bodies.
void PhysicsSystem::Impl::ConfigureBody(PhysicsBodyState& b, btCollisionShape& shape) {
    Rigidbody& rb = *b.rb;
    b.kinematic = rb.m_IsKinematic;
    const float mass = b.kinematic ? 0.0f : std::max(rb.m_Mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (!b.parts.empty())
            shape.calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, &shape, inertia);
        b.body = std::make_unique<btRigidBody>(ci);
    } else {
        b.body->setCollisionShape(&shape);
        b.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb.m_Drag, lastStep), DampingFor(rb.m_AngularDrag, lastStep));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.setLinearFactor(ToBt(rb.LinearMask()));
    body.setAngularFactor(ToBt(rb.AngularMask()));
    body.setFlags(rb.m_UseGravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));

    // Small fast bodies sweep their motion so they cannot pass through a floor or a wall.
    if (!b.kinematic && !b.parts.empty()) {
        btVector3 lo, hi;
        btTransform id;
        id.setIdentity();
        shape.getAabb(id, lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
}

/// Into the world at the transform's pose, awake, with the component's velocity.
void PhysicsSystem::Impl::PlaceBody(PhysicsBodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.info = ObjectInfo{};
    b.info.body = &b;
    b.info.owner = &b;
    b.info.layer = LayerOf(rb.Object());
    b.info.shapeless = b.parts.empty();
    b.info.serial = ++serials;
    b.info.linearFactor = ToBt(rb.LinearMask());
    b.info.angularFactor = ToBt(rb.AngularMask());
    body.setUserPointer(&b.info);

    const Transform& t = rb.GetTransform();
    b.lastPos = t.Position();
    b.lastRot = t.Rotation();
    b.poseStamp.valid = false;
    body.setCenterOfMassTransform(MakeTransform(b.lastPos + b.lastRot * b.com, b.lastRot));
    world.addRigidBody(&body, GroupOf(b.info.layer), MaskOf(b.info.layer));
    if (!rb.m_UseGravity) body.setGravity(btVector3(0, 0, 0));
    else body.setGravity(world.getGravity());
    if (b.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
        body.setLinearVelocity(ToBt(rb.m_velocity));
        body.setAngularVelocity(ToBt(rb.m_angularVelocity));
    }
    rb.m_velocityDirty = false;
}

void PhysicsSystem::Impl::BuildJoint(PhysicsJointState& j) {
    DestroyConstraint(j);
    ConfigurableJoint& joint = *j.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* other = joint.ConnectedBody();
    if (other && (!other->IsActiveAndEnabled() || other->IsDestroyed())) other = nullptr;
    if (!own || !own->m_state || !own->m_state->inWorld || own == other) return;  // waits for its body
    if (other && (!other->m_state || !other->m_state->inWorld)) return;
    PhysicsBodyState& a = *own->m_state;
    CaptureRestPose(j, *own, other);

    btTransform comA;
    comA.setIdentity();
    comA.setOrigin(ToBt(a.com));
    const btTransform frameA = comA.inverse() * j.restA;
    btTransform frameB = j.restB;
    btRigidBody* bodyB = &btTypedConstraint::getFixedBody();
    if (other) {
        btTransform comB;
        comB.setIdentity();
        comB.setOrigin(ToBt(other->m_state->com));
        frameB = comB.inverse() * j.restB;
        bodyB = other->m_state->body.get();
    }
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *bodyB, frameA, frameB, RO_XYZ);
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    ApplyLimits(joint, c);
    world.addConstraint(&c, !joint.m_EnableCollision);
    jointChainsChanged = true;
    a.body->activate(true);
    if (other) other->m_state->body->activate(true);
    j.a = &a;
    j.b = other ? other->m_state : nullptr;
    j.dirty = false;
}

/// Each chain of joints (a carried stack) gets the solver passes its length needs.
void PhysicsSystem::Impl::SetJointChainIterations() {
    jointChainsChanged = false;
    // Union-find over the bodies the joints hold; a stack is a handful of joints.
    std::vector<const PhysicsBodyState*> bodyOf;
    std::vector<std::size_t> parent;
    auto find = [&parent](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto indexOf = [&](const PhysicsBodyState* b) {
        for (std::size_t i = 0; i < bodyOf.size(); ++i)
            if (bodyOf[i] == b) return i;
        bodyOf.push_back(b);
        parent.push_back(parent.size());
        return parent.size() - 1;
    };
    std::vector<std::pair<PhysicsJointState*, std::size_t>> built;
    for (auto& j : joints) {
        if (!j->constraint) continue;
        const std::size_t a = indexOf(j->a);
        if (j->b) {
            const std::size_t b = indexOf(j->b);
            parent[find(a)] = find(b);
        }
        built.emplace_back(j.get(), a);
    }
    std::vector<int> chainJoints(parent.size(), 0);
    for (const auto& [j, a] : built) ++chainJoints[find(a)];
    for (const auto& [j, a] : built) j->constraint->setOverrideNumSolverIterations(IterationsForChain(chainJoints[find(a)]));
}

/// The joint's frames in both objects as they stand now, taken once per pair of bodies.
void PhysicsSystem::Impl::CaptureRestPose(PhysicsJointState& j, Rigidbody& own, Rigidbody* other) {
    const ConfigurableJoint& joint = *j.joint;
    if (j.haveRest && j.restOwn.Get() == &own && j.restConnected.Get() == other) return;
    j.restA = AxisFrame(joint);
    const btTransform inWorld = ObjectPose(own) * j.restA;
    j.restB = other ? ObjectPose(*other).inverse() * inWorld : inWorld;
    if (!joint.m_AutoConfigureConnectedAnchor) j.restB.setOrigin(ToBt(joint.m_ConnectedAnchor));
    j.haveRest = true;
    j.restOwn = &own;
    j.restConnected = other;
}

/// Per-axis motion (locked, limited, free), limits and their bounce.
void PhysicsSystem::Impl::ApplyLimits(const ConfigurableJoint& joint, btGeneric6DofSpring2Constraint& c) {
    auto range = [](ConfigurableJointMotion m, float lo, float hi, btScalar& outLo, btScalar& outHi) {
        switch (m) {
            case ConfigurableJointMotion::Locked: outLo = outHi = 0.0f; break;
            case ConfigurableJointMotion::Limited: outLo = lo; outHi = hi; break;
            case ConfigurableJointMotion::Free: outLo = 1.0f; outHi = -1.0f; break;  // lower above upper: free
        }
    };
    const float lin = std::fabs(joint.m_LinearLimit.limit);
    btVector3 lLo, lHi, aLo, aHi;
    range(joint.m_XMotion, -lin, lin, lLo[0], lHi[0]);
    range(joint.m_YMotion, -lin, lin, lLo[1], lHi[1]);
    range(joint.m_ZMotion, -lin, lin, lLo[2], lHi[2]);
    const float rad = SIMD_PI / 180.0f;
    const float lowX = std::min(joint.m_LowAngularXLimit.limit, joint.m_HighAngularXLimit.limit) * rad;
    const float highX = std::max(joint.m_LowAngularXLimit.limit, joint.m_HighAngularXLimit.limit) * rad;
    // The middle turn of the Euler decomposition must stay short of a right angle.
    const float y = std::min(std::fabs(joint.m_AngularYLimit.limit) * rad, SIMD_HALF_PI * 0.95f);
    const float z = std::fabs(joint.m_AngularZLimit.limit) * rad;
    range(joint.m_AngularXMotion, lowX, highX, aLo[0], aHi[0]);
    range(joint.m_AngularYMotion, -y, y, aLo[1], aHi[1]);
    range(joint.m_AngularZMotion, -z, z, aLo[2], aHi[2]);
    c.setLinearLowerLimit(lLo);
    c.setLinearUpperLimit(lHi);
    c.setAngularLowerLimit(aLo);
    c.setAngularUpperLimit(aHi);
    for (int axis = 0; axis < 6; ++axis) {
        c.setParam(BT_CONSTRAINT_STOP_ERP, 0.95f, axis);
        c.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    c.setBounce(0, joint.m_LinearLimit.bounciness);
    c.setBounce(1, joint.m_LinearLimit.bounciness);
    c.setBounce(2, joint.m_LinearLimit.bounciness);
    c.setBounce(3, joint.m_HighAngularXLimit.bounciness);
    c.setBounce(4, joint.m_AngularYLimit.bounciness);
    c.setBounce(5, joint.m_AngularZLimit.bounciness);
}

}  // namespace platform
