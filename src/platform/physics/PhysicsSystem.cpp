#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
PhysicsSystem* g_current = nullptr;

// A resting contact flickers around distance 0; anything this close counts as touching,
// and a trigger pair, once in, stays in until it is this far apart.
constexpr btScalar kTouchDistance = 0.02f;
constexpr int kJointSolverIterations = 60;
constexpr float kSleepLinear = 0.4f;
constexpr float kSleepAngular = 0.5f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool SamePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    // A unit quaternion's dot with itself can land a hair under the threshold in floats; an
    // unchanged pose must never read as a move (it would wake a sleeping body every step).
    if (p0 == p1 && q0 == q1) return true;
    const glm::vec3 d = glm::abs(p0 - p1);
    if (d.x > 1e-5f || d.y > 1e-5f || d.z > 1e-5f) return false;
    return std::fabs(glm::dot(q0, q1)) > 1.0f - 1e-7f;
}

int LayerOf(const SceneObject& o) { return std::clamp(o.Layer(), 0, 31); }
int GroupOf(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
int MaskOf(int layer) {
    unsigned mask = 0;
    const ProjectSettings& s = g_current->Settings();
    for (int b = 0; b < 32; ++b)
        if (s.LayersCollide(layer, b)) mask |= 1u << static_cast<unsigned>(b);
    return static_cast<int>(mask);
}

int DepthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}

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

/// The objects from one up to the root with their transforms' versions, as they were when
/// we last read that object's world pose, scale or owning body. While the chain and every
/// version on it are the same, what we read then still holds and need not be recomputed
/// through the parents again (most products sit on the floor untouched for most of a match).
struct ChainStamp {
    std::vector<std::pair<const SceneObject*, std::uint64_t>> links;
    bool valid = false;

    bool Same(const SceneObject& o, bool versions) const {
        if (!valid) return false;
        std::size_t i = 0;
        for (const SceneObject* p = &o; p; p = p->Parent(), ++i) {
            if (i >= links.size() || links[i].first != p) return false;
            if (versions && links[i].second != p->GetTransform().Version()) return false;
        }
        return i == links.size();
    }
    void Take(const SceneObject& o) {
        links.clear();
        for (const SceneObject* p = &o; p; p = p->Parent()) links.emplace_back(p, p->GetTransform().Version());
        valid = true;
    }
};
}  // namespace

// --- the states behind the components' handles ------------------------------------------

/// What a simulation object stands for; its user pointer.
struct ObjectInfo {
    PhysicsBodyState* body = nullptr;          // the object is this body
    PhysicsColliderState* collider = nullptr;  // the object is this collider's own
    PhysicsBodyState* owner = nullptr;         // the body it moves with (itself for a body)
    int layer = 0;
    bool trigger = false;
    bool isStatic = false;
    // Unique per build: a new serial means a new shape (or new parts), so whatever was
    // measured against the object before no longer holds.
    std::uint64_t serial = 0;
};

struct PhysicsColliderState {
    enum class Role { None, BodyPart, Own };
    Collider* collider = nullptr;
    Role role = Role::None;
    PhysicsBodyState* owner = nullptr;
    bool dirty = true;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 builtScale{1.0f};
    ColliderGeometry geometry;
    // Own object (static or following a body).
    std::unique_ptr<btRigidBody> object;
    ObjectInfo info;
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    // The pose and scale were read with the chain like this; `poseSame` holds for one sync.
    ChainStamp poseStamp;
    bool poseSame = false;
    // The body above it, found when the chain and the set of live bodies were like this.
    ChainStamp ownerStamp;
    std::uint64_t ownerGeneration = ~std::uint64_t{0};
    Ref<Rigidbody> attached;
    bool hasAttached = false;
};

struct PhysicsBodyState {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCompoundShape> empty;  // a body without solid colliders
    std::vector<PhysicsColliderState*> parts;
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    bool usesCompound = false;
    glm::vec3 com{0.0f};  // centre of mass in the object's frame
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    int depth = 0;
    glm::vec3 preStepVelocity{0.0f};  // what a first contact's impact speed is read from
    ObjectInfo info;
    ChainStamp poseStamp;  // the transform as we last read or wrote it
};

struct PhysicsJointState {
    ConfigurableJoint* joint = nullptr;
    bool dirty = true;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    PhysicsBodyState* a = nullptr;
    PhysicsBodyState* b = nullptr;
    // Rest pose, in the objects' frames, captured when first built.
    bool haveRest = false;
    Ref<Rigidbody> restOwn;
    Ref<Rigidbody> restConnected;
    btTransform restA;
    btTransform restB;  // in the connected object's frame, or the world
};

namespace {
/// The collider behind a simulation object; `index` picks the part of a compound body.
/// Whether the object's shape is made of several colliders (contact points then name one).
bool IsCompound(const btCollisionObject* o) {
    const auto* i = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
    return i && !i->collider && i->body && i->body->usesCompound;
}

Collider* ColliderAt(const btCollisionObject* o, int index) {
    const auto* i = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
    if (!i) return nullptr;
    if (i->collider) return i->collider->collider;
    if (i->body && !i->body->parts.empty()) {
        if (i->body->usesCompound && index >= 0 && index < static_cast<int>(i->body->parts.size()))
            return i->body->parts[static_cast<std::size_t>(index)]->collider;
        return i->body->parts.front()->collider;
    }
    return nullptr;
}
}  // namespace

// --- the world ----------------------------------------------------------------------------

struct PhysicsSystem::Impl {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct TriggerPair {
        Collider* trigger;
        Collider* other;
    };
    struct Contact {
        Collider* a;
        Collider* b;
        glm::vec3 point;
        glm::vec3 normalOnA;  // from b towards a
    };

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
            const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
            if (!i0 || !i1) return true;
            return impl->ShouldPair(*i0, *i1);
        }
    };

    Filter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
    std::vector<std::unique_ptr<PhysicsBodyState>> bodies;
    std::vector<std::unique_ptr<PhysicsJointState>> joints;
    std::vector<PhysicsBodyState*> writeOrder;  // parents before children
    bool writeOrderDirty = true;
    std::set<Key> ignored;
    // Both sorted by key (collider creation order), which is the order messages go out in.
    std::vector<std::pair<Key, TriggerPair>> triggers;
    std::vector<Key> touching;
    float lastStep = 0.02f;
    // Bumped whenever a body comes or goes: which body a collider belongs to may change.
    std::uint64_t bodyGeneration = 0;
    std::uint64_t serials = 0;

    // Scratch kept from step to step so a step allocates nothing in the steady state.
    std::vector<Collider*> goneColliders;
    std::vector<Rigidbody*> goneBodies;
    std::vector<std::pair<Key, TriggerPair>> nowTriggers;
    std::vector<std::pair<Key, Contact>> nowContacts;
    std::vector<Key> nowTouching;

    static bool Has(const std::vector<Key>& keys, const Key& key) {
        return std::binary_search(keys.begin(), keys.end(), key);
    }
    static auto FindPair(std::vector<std::pair<Key, TriggerPair>>& pairs, const Key& key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const auto& e, const Key& k) { return e.first < k; });
        return (it != pairs.end() && it->first == key) ? it : pairs.end();
    }
    bool HasTrigger(const Key& key) { return FindPair(triggers, key) != triggers.end(); }

    static Key MakeKey(std::uint64_t a, std::uint64_t b) { return a < b ? Key{a, b} : Key{b, a}; }

    Impl() {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(&NearCallback);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_splitImpulse = 1;
    }

    ~Impl() {
        for (auto& j : joints) DestroyConstraint(*j);
        for (auto& c : colliders) DestroyOwnObject(*c);
        for (auto& b : bodies) DestroyBody(*b);
        for (auto& c : colliders) c->collider->m_state = nullptr;
        for (auto& b : bodies) b->rb->m_state = nullptr;
        for (auto& j : joints) j->joint->m_state = nullptr;
    }

    // Triggers are tested exactly after the step; the narrow phase works on solid pairs only.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) return;
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    // --- pair rules ---
    std::vector<const Collider*> CollidersOf(const ObjectInfo& i) const {
        std::vector<const Collider*> out;
        if (i.collider) out.push_back(i.collider->collider);
        if (i.body)
            for (const PhysicsColliderState* p : i.body->parts) out.push_back(p->collider);
        return out;
    }

    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
        if (a.trigger && b.trigger) return false;  // two triggers never meet
        if (a.isStatic && b.isStatic) return false;
        if (a.owner && a.owner == b.owner) return false;  // a body and what follows it
        if (!ignored.empty()) {
            const auto ca = CollidersOf(a);
            const auto cb = CollidersOf(b);
            if (!ca.empty() && !cb.empty()) {
                bool all = true;
                for (const Collider* x : ca)
                    for (const Collider* y : cb)
                        if (!ignored.count(MakeKey(x->Id(), y->Id()))) all = false;
                if (all) return false;
            }
        }
        return true;
    }

    // --- teardown helpers ---
    void DestroyConstraint(PhysicsJointState& j) {
        if (!j.constraint) return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.a = j.b = nullptr;
    }

    void DestroyOwnObject(PhysicsColliderState& c) {
        if (c.object) {
            world.removeRigidBody(c.object.get());
            c.object.reset();
        }
    }

    void DestroyBody(PhysicsBodyState& b) {
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) {
                DestroyConstraint(*j);
                j->dirty = true;
            }
        if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.body.reset();
    }

    void LeaveRole(PhysicsColliderState& c) {
        if (c.role == PhysicsColliderState::Role::BodyPart && c.owner) {
            std::erase(c.owner->parts, &c);
            c.owner->dirty = true;
        }
        DestroyOwnObject(c);
        c.role = PhysicsColliderState::Role::None;
        c.owner = nullptr;
    }

    void DropPairsOf(std::uint64_t id) {
        std::erase_if(triggers, [id](const auto& e) { return e.first.first == id || e.first.second == id; });
        std::erase_if(touching, [id](const Key& k) { return k.first == id || k.second == id; });
    }

    void Refresh(btCollisionObject* o) {
        if (o && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
    }
    void RefreshObjectOf(const Collider& c) {
        const PhysicsColliderState* s = c.m_state;
        if (!s) return;
        if (s->object) Refresh(s->object.get());
        if (s->role == PhysicsColliderState::Role::BodyPart && s->owner && s->owner->body && s->owner->inWorld)
            Refresh(s->owner->body.get());
    }

    // --- building ---
    void BuildShape(PhysicsColliderState& c) {
        c.builtScale = c.collider->GetTransform().LossyScale();
        c.geometry = c.collider->Geometry(c.builtScale);
        c.shape = MakeShape(c.geometry);
        c.dirty = false;
    }

    void BuildOwnObject(PhysicsColliderState& c) {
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

    void BuildBody(PhysicsBodyState& b) {
        Rigidbody& rb = *b.rb;
        if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        // Keep the parts in creation order so child indices are stable.
        std::sort(b.parts.begin(), b.parts.end(),
                  [](const PhysicsColliderState* x, const PhysicsColliderState* y) { return x->collider->Id() < y->collider->Id(); });
        for (PhysicsColliderState* p : b.parts) BuildShape(*p);

        b.com = glm::vec3(0.0f);
        for (PhysicsColliderState* p : b.parts) b.com += p->geometry.center;
        if (!b.parts.empty()) b.com /= static_cast<float>(b.parts.size());

        btCollisionShape* shape = nullptr;
        b.compound.reset();
        b.usesCompound = false;
        if (b.parts.size() == 1) {
            shape = b.parts.front()->shape.get();
        } else if (!b.parts.empty()) {
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
            for (PhysicsColliderState* p : b.parts) {
                btTransform local;
                local.setIdentity();
                local.setOrigin(ToBt(p->geometry.center - b.com));
                b.compound->addChildShape(local, p->shape.get());
            }
            shape = b.compound.get();
            b.usesCompound = true;
        } else {
            if (!b.empty) b.empty = std::make_unique<btCompoundShape>(false, 0);
            shape = b.empty.get();
        }

        b.kinematic = rb.m_IsKinematic;
        const float mass = b.kinematic ? 0.0f : std::max(rb.m_Mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) {
            if (!b.parts.empty())
                shape->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        }
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
            b.body = std::make_unique<btRigidBody>(ci);
        } else {
            b.body->setCollisionShape(shape);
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
            shape->getAabb(id, lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            const float smallest = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
            body.setCcdMotionThreshold(smallest * 0.5f);
            body.setCcdSweptSphereRadius(smallest * 0.8f);
        } else {
            body.setCcdMotionThreshold(0.0f);
        }

        b.info = ObjectInfo{};
        b.info.body = &b;
        b.info.owner = &b;
        b.info.layer = LayerOf(rb.Object());
        b.info.serial = ++serials;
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
        b.inWorld = true;
        b.dirty = false;
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) j->dirty = true;
    }

    static btTransform AxisFrame(const ConfigurableJoint& j) {
        glm::vec3 x = glm::length(j.m_Axis) > 1e-6f ? glm::normalize(j.m_Axis) : glm::vec3(1, 0, 0);
        glm::vec3 y = j.m_SecondaryAxis - x * glm::dot(x, j.m_SecondaryAxis);
        if (glm::length(y) < 1e-6f) y = std::fabs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        y = glm::normalize(y - x * glm::dot(x, y));
        const glm::vec3 z = glm::cross(x, y);
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        return btTransform(basis, ToBt(j.m_Anchor));
    }

    static btTransform ObjectPose(const Component& c) {
        const Transform& t = c.GetTransform();
        return MakeTransform(t.Position(), t.Rotation());
    }

    void BuildJoint(PhysicsJointState& j) {
        DestroyConstraint(j);
        ConfigurableJoint& joint = *j.joint;
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        Rigidbody* other = joint.ConnectedBody();
        if (other && (!other->IsActiveAndEnabled() || other->IsDestroyed())) other = nullptr;
        if (!own || !own->m_state || !own->m_state->inWorld || own == other) return;  // waits for its body
        if (other && (!other->m_state || !other->m_state->inWorld)) return;
        PhysicsBodyState& a = *own->m_state;

        if (!j.haveRest || j.restOwn.Get() != own || j.restConnected.Get() != other) {
            j.restA = AxisFrame(joint);
            const btTransform world = ObjectPose(*own) * j.restA;
            if (other) {
                j.restB = ObjectPose(*other).inverse() * world;
                if (!joint.m_AutoConfigureConnectedAnchor) j.restB.setOrigin(ToBt(joint.m_ConnectedAnchor));
            } else {
                j.restB = world;
                if (!joint.m_AutoConfigureConnectedAnchor) j.restB.setOrigin(ToBt(joint.m_ConnectedAnchor));
            }
            j.haveRest = true;
            j.restOwn = own;
            j.restConnected = other;
        }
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
        c.setOverrideNumSolverIterations(kJointSolverIterations);
        world.addConstraint(&c, !joint.m_EnableCollision);
        a.body->activate(true);
        if (other) other->m_state->body->activate(true);
        j.a = &a;
        j.b = other ? other->m_state : nullptr;
        j.dirty = false;
    }

    // --- the sync before each step and query ---

    /// `Collider::AttachedRigidbody`, remembered: the walk up the parents looking through every
    /// component is the dearest part of a sync, and its answer only changes when the chain of
    /// parents changes, a body comes or goes, or the body found dies.
    Rigidbody* AttachedBodyOf(PhysicsColliderState& c) {
        const SceneObject& o = c.collider->Object();
        if (c.ownerGeneration == bodyGeneration && c.ownerStamp.Same(o, false)) {
            if (!c.hasAttached) return nullptr;
            Rigidbody* rb = c.attached.Get();
            if (rb && rb->IsActiveAndEnabled() && !rb->IsDestroyed()) return rb;
        }
        Rigidbody* rb = c.collider->AttachedRigidbody();
        c.attached = rb;
        c.hasAttached = rb != nullptr;
        c.ownerGeneration = bodyGeneration;
        c.ownerStamp.Take(o);
        return rb;
    }

    void Sync() {
        // Colliders gone dark without a hook reaching us (a deferred destroy) leave now.
        goneColliders.clear();
        for (auto& c : colliders)
            if (c->collider->IsDestroyed() || !c->collider->IsActiveAndEnabled()) goneColliders.push_back(c->collider);
        for (Collider* c : goneColliders) DetachCollider(*c, false);
        goneBodies.clear();
        for (auto& b : bodies)
            if (b->rb->IsDestroyed() || !b->rb->IsActiveAndEnabled()) goneBodies.push_back(b->rb);
        for (Rigidbody* b : goneBodies) DetachBody(*b);

        // Who owns each collider: re-parenting and bodies coming and going change it.
        for (auto& cp : colliders) {
            PhysicsColliderState& c = *cp;
            Rigidbody* rb = AttachedBodyOf(c);
            PhysicsBodyState* owner = rb ? rb->m_state : nullptr;
            const bool part = owner && &rb->Object() == &c.collider->Object() && !c.collider->IsTrigger();
            const auto role = part ? PhysicsColliderState::Role::BodyPart : PhysicsColliderState::Role::Own;
            c.poseSame = !c.dirty && c.poseStamp.Same(c.collider->Object(), true);
            const bool scaleChanged =
                !c.poseSame && glm::any(glm::notEqual(c.collider->GetTransform().LossyScale(), c.builtScale));
            if (role != c.role || owner != c.owner || c.dirty || scaleChanged) {
                c.poseSame = false;
                LeaveRole(c);
                c.role = role;
                c.owner = owner;
                c.dirty = true;
                if (part) {
                    owner->parts.push_back(&c);
                    owner->dirty = true;
                } else {
                    BuildOwnObject(c);
                }
            }
        }

        for (auto& b : bodies) {
            const int depth = DepthOf(b->rb->Object());
            if (depth != b->depth) {
                b->depth = depth;
                writeOrderDirty = true;
            }
            if (b->dirty || b->kinematic != b->rb->m_IsKinematic) {
                BuildBody(*b);
            } else if (b->info.layer != LayerOf(b->rb->Object())) {
                b->info.layer = LayerOf(b->rb->Object());
                world.removeRigidBody(b->body.get());
                world.addRigidBody(b->body.get(), GroupOf(b->info.layer), MaskOf(b->info.layer));
                if (b->kinematic) b->body->forceActivationState(DISABLE_DEACTIVATION);
                else b->body->activate(true);
            }
        }
        for (auto& cp : colliders) {
            PhysicsColliderState& c = *cp;
            if (c.object && c.info.layer != LayerOf(c.collider->Object())) {
                BuildOwnObject(c);
                c.poseSame = false;
            }
        }
        for (auto& j : joints)
            if (j->dirty) BuildJoint(*j);
        if (writeOrderDirty) {
            writeOrder.clear();
            for (auto& b : bodies) writeOrder.push_back(b.get());
            std::stable_sort(writeOrder.begin(), writeOrder.end(),
                             [](const PhysicsBodyState* x, const PhysicsBodyState* y) { return x->depth < y->depth; });
            writeOrderDirty = false;
        }

        // Poses moved by code, and velocities set by code.
        for (auto& bp : bodies) {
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
                world.updateSingleAabb(b.body.get());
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
        for (auto& cp : colliders) {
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
            world.updateSingleAabb(c.object.get());
            c.lastPos = p;
            c.lastRot = q;
        }
    }

    void ApplyForces() {
        for (auto& bp : bodies) {
            PhysicsBodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            b.preStepVelocity = b.body ? ToGlm(b.body->getLinearVelocity()) : glm::vec3(0.0f);
            if (!b.body || b.kinematic) {
                rb.m_pendingForce = rb.m_pendingTorque = rb.m_pendingTorqueImpulse = glm::vec3(0.0f);
                continue;
            }
            if (rb.m_pendingForce != glm::vec3(0.0f) || rb.m_pendingTorque != glm::vec3(0.0f) ||
                rb.m_pendingTorqueImpulse != glm::vec3(0.0f)) {
                b.body->applyCentralForce(ToBt(rb.m_pendingForce));
                b.body->applyTorque(ToBt(rb.m_pendingTorque));
                b.body->applyTorqueImpulse(ToBt(rb.m_pendingTorqueImpulse));
                b.body->activate(true);
                rb.m_pendingForce = rb.m_pendingTorque = rb.m_pendingTorqueImpulse = glm::vec3(0.0f);
            }
        }
    }

    void WriteBack() {
        for (PhysicsBodyState* bp : writeOrder) {
            PhysicsBodyState& b = *bp;
            if (!b.body || !b.inWorld) continue;
            Rigidbody& rb = *b.rb;
            rb.m_velocity = ToGlm(b.body->getLinearVelocity());
            rb.m_angularVelocity = ToGlm(b.body->getAngularVelocity());
            if (b.kinematic || !b.body->isActive()) continue;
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
    }

    // --- contacts after the step ---
    struct PairTest : btCollisionWorld::ContactResultCallback {
        struct Nearest {
            Collider* a;  // on the first object
            Collider* b;  // on the second
            btScalar distance;
        };
        const btCollisionObject* first = nullptr;
        // A handful of entries at most (one per part of a compound body): a flat list beats a map.
        std::vector<Nearest>* nearest = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            const bool straight = w0->getCollisionObject() == first;
            Collider* a = ColliderAt(straight ? w0->getCollisionObject() : w1->getCollisionObject(), straight ? index0 : index1);
            Collider* b = ColliderAt(straight ? w1->getCollisionObject() : w0->getCollisionObject(), straight ? index1 : index0);
            if (!a || !b) return 0;
            for (Nearest& n : *nearest)
                if (n.a == a && n.b == b) {
                    n.distance = std::min(n.distance, cp.getDistance());
                    return 0;
                }
            nearest->push_back({a, b, cp.getDistance()});
            return 0;
        }
    };
    std::vector<PairTest::Nearest> nearestScratch;

    // The exact test of a trigger pair, kept for the next step: when neither object has moved
    // or been rebuilt since, the test would give the very same answer (a drop area and the
    // products resting in it, step after step).
    struct PairMeasure {
        std::uint64_t serial0, serial1;
        btTransform pose0, pose1;
        std::size_t first, count;  // into the nearest list
    };
    std::vector<PairMeasure> measures, nextMeasures;
    std::vector<PairTest::Nearest> measured, nextMeasured;

    const PairMeasure* FindMeasure(std::uint64_t s0, std::uint64_t s1) const {
        auto it = std::lower_bound(measures.begin(), measures.end(), std::make_pair(s0, s1), [](const PairMeasure& m, const auto& k) {
            return std::make_pair(m.serial0, m.serial1) < k;
        });
        return (it != measures.end() && it->serial0 == s0 && it->serial1 == s1) ? &*it : nullptr;
    }

    // Fills `nowTriggers`, sorted by key.
    void FindTriggerPairs() {
        auto& found = nowTriggers;
        found.clear();
        nextMeasures.clear();
        nextMeasured.clear();
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
            const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
            if (!i0 || !i1 || i0->trigger == i1->trigger) continue;
            nearestScratch.clear();
            const PairMeasure* before = FindMeasure(i0->serial, i1->serial);
            if (before && before->pose0 == o0->getWorldTransform() && before->pose1 == o1->getWorldTransform()) {
                nearestScratch.assign(measured.begin() + static_cast<std::ptrdiff_t>(before->first),
                                      measured.begin() + static_cast<std::ptrdiff_t>(before->first + before->count));
            } else {
                PairTest test;
                test.first = o0;
                test.nearest = &nearestScratch;
                test.m_closestDistanceThreshold = kTouchDistance;
                world.contactPairTest(o0, o1, test);
            }
            nextMeasures.push_back({i0->serial, i1->serial, o0->getWorldTransform(), o1->getWorldTransform(),
                                    nextMeasured.size(), nearestScratch.size()});
            nextMeasured.insert(nextMeasured.end(), nearestScratch.begin(), nearestScratch.end());
            for (const PairTest::Nearest& n : nearestScratch) {
                Collider* trig = i0->trigger ? n.a : n.b;
                Collider* other = i0->trigger ? n.b : n.a;
                const Key key = MakeKey(trig->Id(), other->Id());
                if (!ignored.empty() && ignored.count(key)) continue;
                const bool wasIn = HasTrigger(key);
                if (n.distance <= (wasIn ? kTouchDistance : 0.0f)) found.push_back({key, TriggerPair{trig, other}});
            }
        }
        // One collider pair comes from one object pair only, so the keys are unique already.
        std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::sort(nextMeasures.begin(), nextMeasures.end(), [](const PairMeasure& x, const PairMeasure& y) {
            return std::make_pair(x.serial0, x.serial1) < std::make_pair(y.serial0, y.serial1);
        });
        std::swap(measures, nextMeasures);
        std::swap(measured, nextMeasured);
    }

    // Fills `nowContacts`, sorted by key; for a pair touching at several points, the first
    // point the dispatcher lists stands for the pair.
    std::vector<std::pair<Key, Contact>> contactsSeen;     // in the dispatcher's order
    std::vector<std::pair<Key, std::uint32_t>> contactOrder;  // (key, index into contactsSeen)
    void FindContacts() {
        auto& found = contactsSeen;
        found.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
            if (!IsCompound(o0) && !IsCompound(o1)) {
                // One collider on each side: the first touching point stands for the pair.
                Collider* a = ColliderAt(o0, 0);
                Collider* b = ColliderAt(o1, 0);
                if (!a || !b || a == b) continue;
                for (int k = 0; k < m->getNumContacts(); ++k) {
                    const btManifoldPoint& pt = m->getContactPoint(k);
                    if (pt.getDistance() > kTouchDistance) continue;
                    found.push_back({MakeKey(a->Id(), b->Id()),
                                     Contact{a, b, ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB)}});
                    break;
                }
                continue;
            }
            Key last{0, 0};
            bool haveLast = false;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > kTouchDistance) continue;
                Collider* a = ColliderAt(o0, pt.m_index0);
                Collider* b = ColliderAt(o1, pt.m_index1);
                if (!a || !b || a == b) continue;
                const Key key = MakeKey(a->Id(), b->Id());
                if (haveLast && key == last) continue;  // more points of the pair just listed
                last = key;
                haveLast = true;
                // The manifold's normal points from body1 towards body0.
                found.push_back({key, Contact{a, b, ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB)}});
            }
        }
        // Sort small (key, index) entries; the index keeps the first point listed first.
        contactOrder.clear();
        for (std::size_t i = 0; i < found.size(); ++i) contactOrder.emplace_back(found[i].first, static_cast<std::uint32_t>(i));
        std::sort(contactOrder.begin(), contactOrder.end());
        nowContacts.clear();
        for (std::size_t i = 0; i < contactOrder.size(); ++i)
            if (i == 0 || contactOrder[i].first != contactOrder[i - 1].first) nowContacts.push_back(found[contactOrder[i].second]);
    }

    // --- bookkeeping used by the public surface ---
    void DetachCollider(Collider& collider, bool destroyed) {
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
    }

    void DetachBody(Rigidbody& rb) {
        PhysicsBodyState* s = rb.m_state;
        if (!s) return;
        for (PhysicsColliderState* p : s->parts) {
            p->role = PhysicsColliderState::Role::None;
            p->owner = nullptr;
            p->dirty = true;
        }
        s->parts.clear();
        for (auto& c : colliders)
            if (c->owner == s) {
                LeaveRole(*c);
                c->dirty = true;
            }
        DestroyBody(*s);
        rb.m_state = nullptr;
        std::erase_if(bodies, [s](const auto& p) { return p.get() == s; });
        writeOrderDirty = true;
        ++bodyGeneration;
    }
};

// --- dispatch helpers -----------------------------------------------------------------------
namespace {
template <class Fn>
void SendToObject(SceneObject& o, Fn&& fn) {
    std::vector<Ref<Component>> targets;
    targets.reserve(o.Components().size());
    for (const auto& c : o.Components()) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.Get();
        if (c && c->IsActiveAndEnabled() && !c->IsDestroyed()) fn(*c);
    }
}

bool Alive(const Ref<Collider>& c) { return c && !c->IsDestroyed(); }

// Materials mix the way the two colliders ask for; Bullet would multiply them.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
    static const PhysicMaterial kDefault;
    const Collider* a = ColliderAt(w0->getCollisionObject(), index0);
    const Collider* b = ColliderAt(w1->getCollisionObject(), index1);
    const PhysicMaterial& ma = (a && a->SharedMaterial()) ? *a->SharedMaterial() : kDefault;
    const PhysicMaterial& mb = (b && b->SharedMaterial()) ? *b->SharedMaterial() : kDefault;
    cp.m_combinedFriction = PhysicMaterial::Combine(ma.m_DynamicFriction, ma.m_FrictionCombine, mb.m_DynamicFriction, mb.m_FrictionCombine);
    cp.m_combinedRestitution = PhysicMaterial::Combine(ma.m_Bounciness, ma.m_BounceCombine, mb.m_Bounciness, mb.m_BounceCombine);
    return true;
}
}  // namespace

// --- the system -----------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(const ProjectSettings& settings) : m_settings(settings), m_impl(std::make_unique<Impl>()) {
    g_current = this;
    gContactAddedCallback = &OnContactAdded;
}

PhysicsSystem::~PhysicsSystem() {
    m_impl.reset();
    if (g_current == this) {
        g_current = nullptr;
        gContactAddedCallback = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::PhysicsStep(float step) {
    Impl& m = *m_impl;
    if (step != m.lastStep) {
        m.lastStep = step;
        for (auto& b : m.bodies) b->dirty = true;  // drag depends on the step
    }

    // 1. Bring the world up to date with the scene.
    m.Sync();
    m.ApplyForces();

    // 2. Simulate exactly one fixed step.
    m.world.stepSimulation(step, 0, step);

    // 3. Poses and velocities back to the scene.
    m.WriteBack();

    // 4. Contacts, diffed against the last step.
    m.FindTriggerPairs();
    m.FindContacts();

    enum class Kind { Enter, Stay, Exit };
    struct TriggerMessage {
        Kind kind;
        Impl::Key key;
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    std::vector<TriggerMessage> triggerMessages;
    triggerMessages.reserve(m.nowTriggers.size() + m.triggers.size());
    // Both lists are sorted: one merge tells the pairs kept, new and gone.
    {
        auto old = m.triggers.begin();
        for (const auto& [key, p] : m.nowTriggers) {
            while (old != m.triggers.end() && old->first < key) ++old;
            const bool kept = old != m.triggers.end() && old->first == key;
            triggerMessages.push_back({kept ? Kind::Stay : Kind::Enter, key, p.trigger, p.other});
        }
        auto now = m.nowTriggers.begin();
        for (const auto& [key, p] : m.triggers) {
            while (now != m.nowTriggers.end() && now->first < key) ++now;
            if (now == m.nowTriggers.end() || now->first != key) triggerMessages.push_back({Kind::Exit, key, p.trigger, p.other});
        }
    }
    std::swap(m.triggers, m.nowTriggers);

    struct CollisionMessage {
        Impl::Key key;
        Ref<Collider> a, b;
        glm::vec3 point, normalOnA;
    };
    std::vector<CollisionMessage> collisionMessages;
    m.nowTouching.clear();
    {
        auto old = m.touching.begin();
        for (const auto& [key, c] : m.nowContacts) {
            m.nowTouching.push_back(key);
            while (old != m.touching.end() && *old < key) ++old;
            if (old == m.touching.end() || *old != key) collisionMessages.push_back({key, c.a, c.b, c.point, c.normalOnA});
        }
    }
    std::swap(m.touching, m.nowTouching);

    // 5. Messages, after the simulation. A handler may disable or destroy colliders; pairs
    // it dropped send nothing more.
    for (const TriggerMessage& msg : triggerMessages) {
        if (!Alive(msg.trigger) || !Alive(msg.other)) continue;
        if (msg.kind != Kind::Exit && !m.HasTrigger(msg.key)) continue;
        if (msg.kind == Kind::Exit && (!msg.trigger->IsActiveAndEnabled() || !msg.other->IsActiveAndEnabled())) continue;
        Collider& t = *msg.trigger;
        Collider& o = *msg.other;
        auto send = [&](SceneObject& target, Collider& arg) {
            SendToObject(target, [&](Component& c) {
                switch (msg.kind) {
                    case Kind::Enter: c.OnTriggerEnter(arg); break;
                    case Kind::Stay: c.OnTriggerStay(arg); break;
                    case Kind::Exit: c.OnTriggerExit(arg); break;
                }
            });
        };
        send(t.Object(), o);
        if (Alive(msg.other) && Alive(msg.trigger)) send(o.Object(), t);
    }
    for (const CollisionMessage& msg : collisionMessages) {
        if (!Alive(msg.a) || !Alive(msg.b) || !Impl::Has(m.touching, msg.key)) continue;
        Rigidbody* ra = msg.a->AttachedRigidbody();
        Rigidbody* rb = msg.b->AttachedRigidbody();
        // Velocities from before the step: the impact, not what the solver left of it.
        const glm::vec3 va = ra && ra->m_state ? ra->m_state->preStepVelocity : glm::vec3(0.0f);
        const glm::vec3 vb = rb && rb->m_state ? rb->m_state->preStepVelocity : glm::vec3(0.0f);
        Collision toA{msg.b.Get(), rb, msg.point, msg.normalOnA, vb - va};
        SendToObject(msg.a->Object(), [&](Component& c) { c.OnCollisionEnter(toA); });
        if (!Alive(msg.a) || !Alive(msg.b)) continue;
        Collision toB{msg.a.Get(), ra, msg.point, -msg.normalOnA, va - vb};
        SendToObject(msg.b->Object(), [&](Component& c) { c.OnCollisionEnter(toB); });
    }
}

// --- component hooks ---

void PhysicsSystem::Attach(Collider& collider) {
    if (collider.m_state) return;
    auto s = std::make_unique<PhysicsColliderState>();
    s->collider = &collider;
    collider.m_state = s.get();
    m_impl->colliders.push_back(std::move(s));
}

void PhysicsSystem::Detach(Collider& collider, bool destroyed) { m_impl->DetachCollider(collider, destroyed); }

void PhysicsSystem::Invalidate(Collider& collider) {
    if (collider.m_state) collider.m_state->dirty = true;
}

void PhysicsSystem::Attach(Rigidbody& body) {
    if (body.m_state) return;
    auto s = std::make_unique<PhysicsBodyState>();
    s->rb = &body;
    body.m_state = s.get();
    body.m_velocityDirty = true;
    m_impl->bodies.push_back(std::move(s));
    m_impl->writeOrderDirty = true;
    ++m_impl->bodyGeneration;
}

void PhysicsSystem::Detach(Rigidbody& body) {
    ++m_impl->bodyGeneration;
    m_impl->DetachBody(body);
}

void PhysicsSystem::Invalidate(Rigidbody& body) {
    if (body.m_state) body.m_state->dirty = true;
}

void PhysicsSystem::Attach(ConfigurableJoint& joint) {
    if (joint.m_state) return;
    auto s = std::make_unique<PhysicsJointState>();
    s->joint = &joint;
    joint.m_state = s.get();
    m_impl->joints.push_back(std::move(s));
}

void PhysicsSystem::Detach(ConfigurableJoint& joint) {
    PhysicsJointState* s = joint.m_state;
    if (!s) return;
    m_impl->DestroyConstraint(*s);
    joint.m_state = nullptr;
    std::erase_if(m_impl->joints, [s](const auto& p) { return p.get() == s; });
}

void PhysicsSystem::Invalidate(ConfigurableJoint& joint) {
    if (joint.m_state) joint.m_state->dirty = true;
}

bool PhysicsSystem::IsSleeping(const Rigidbody& body) const {
    const PhysicsBodyState* s = body.m_state;
    return s && s->body && s->inWorld && !s->kinematic && s->body->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsSystem::IsBuilt(const ConfigurableJoint& joint) const {
    return joint.m_state && joint.m_state->constraint != nullptr;
}

// --- queries ---
namespace {
bool InMask(const btBroadphaseProxy* proxy, int layerMask) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* i = static_cast<const ObjectInfo*>(o->getUserPointer());
    return i && (GroupOf(i->layer) & layerMask) != 0;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    int layerMask = ~0;
    std::map<std::uint64_t, RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, layerMask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool probeFirst = w0->getCollisionObject() == probe;
        Collider* c = ColliderAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                                      probeFirst ? index1 : index0);
        if (!c || hits.count(c->Id())) return 0;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->AttachedRigidbody();
        h.point = ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        h.normal = ToGlm(probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        h.distance = 0.0f;
        hits.emplace(c->Id(), h);
        return 0;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    int layerMask = ~0;
    float length = 0.0f;
    std::map<std::uint64_t, RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, layerMask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_hitCollisionObject, index);
        if (!c) return m_closestHitFraction;
        const float d = r.m_hitFraction * length;
        auto it = hits.find(c->Id());
        if (it != hits.end() && it->second.distance <= d) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->AttachedRigidbody();
        h.point = ToGlm(r.m_hitPointLocal);
        h.normal = ToGlm(normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        h.distance = d;
        hits[c->Id()] = h;
        return m_closestHitFraction;  // keep collecting every collider on the way
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    int layerMask = ~0;
    btVector3 from, to;
    RaycastHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, layerMask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_collisionObject, index);
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best.collider = c;
        best.rigidbody = c->AttachedRigidbody();
        best.point = ToGlm(from.lerp(to, r.m_hitFraction));
        best.normal = ToGlm(normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        best.distance = r.m_hitFraction * (to - from).length();
        return r.m_hitFraction;
    }
};

std::vector<RaycastHit> Sorted(const std::map<std::uint64_t, RaycastHit>& hits) {
    std::vector<RaycastHit> out;
    for (const auto& [id, h] : hits) out.push_back(h);  // ids ascending: creation order
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

constexpr float kLongestCast = 10000.0f;
}  // namespace

bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                               int layerMask, std::vector<RaycastHit>& hits) {
    hits.clear();
    Impl& m = *m_impl;
    m.Sync();
    m.world.updateAabbs();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(MakeTransform(origin, glm::quat(1, 0, 0, 0)));
    OverlapCallback overlap;
    overlap.probe = &probe;
    overlap.layerMask = layerMask;
    m.world.contactTest(&probe, overlap);

    std::map<std::uint64_t, RaycastHit> all = overlap.hits;
    const float len = glm::length(direction);
    const float distance = std::min(maxDistance, kLongestCast);
    if (len > 1e-6f && distance > 0.0f) {
        const glm::vec3 dir = direction / len;
        SweepCallback sweep;
        sweep.layerMask = layerMask;
        sweep.length = distance;
        const btTransform from = MakeTransform(origin, glm::quat(1, 0, 0, 0));
        const btTransform to = MakeTransform(origin + dir * distance, glm::quat(1, 0, 0, 0));
        m.world.convexSweepTest(&sphere, from, to, sweep, 0.0f);
        for (const auto& [id, h] : sweep.hits)
            if (!all.count(id)) all.emplace(id, h);
    }
    hits = Sorted(all);
    return !hits.empty();
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& position, float radius, int layerMask) {
    std::vector<RaycastHit> hits;
    SphereCast(position, radius, glm::vec3(0.0f), 0.0f, layerMask, hits);
    std::vector<Collider*> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider);
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
    return out;
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                            int layerMask) {
    const float len = glm::length(direction);
    if (len < 1e-6f || maxDistance <= 0.0f) return false;
    Impl& m = *m_impl;
    m.Sync();
    m.world.updateAabbs();
    RayCallback cb;
    cb.layerMask = layerMask;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + direction / len * std::min(maxDistance, kLongestCast));
    m.world.rayTest(cb.from, cb.to, cb);
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    Impl& m = *m_impl;
    const Impl::Key key = Impl::MakeKey(a.Id(), b.Id());
    if (ignore) {
        if (!m.ignored.insert(key).second) return;
        // An ignored pair stops touching at once; a trigger pair ends without a message.
        if (auto it = Impl::FindPair(m.triggers, key); it != m.triggers.end()) m.triggers.erase(it);
        if (auto it = std::lower_bound(m.touching.begin(), m.touching.end(), key); it != m.touching.end() && *it == key)
            m.touching.erase(it);
    } else if (!m.ignored.erase(key)) {
        return;
    }
    m.RefreshObjectOf(a);
    m.RefreshObjectOf(b);
}

bool PhysicsSystem::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return m_impl->ignored.count(Impl::MakeKey(a.Id(), b.Id())) != 0;
}

glm::vec3 PhysicsSystem::Gravity() const { return ToGlm(m_impl->world.getGravity()); }

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
    m_impl->world.setGravity(ToBt(gravity));
    for (auto& b : m_impl->bodies)
        if (b->body && !b->kinematic) b->body->activate(true);
}

PhysicsSystem::Counts PhysicsSystem::DebugCounts() const {
    Counts c;
    for (const auto& b : m_impl->bodies)
        if (b->body) ++c.bodies;
    for (const auto& s : m_impl->colliders) {
        if (s->object) ++c.colliderObjects;
        if (s->shape) ++c.shapes;
    }
    c.constraints = static_cast<std::size_t>(m_impl->world.getNumConstraints());
    c.worldObjects = static_cast<std::size_t>(m_impl->world.getNumCollisionObjects());
    return c;
}

}  // namespace platform
