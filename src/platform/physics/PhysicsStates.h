#pragma once
// Internal to the physics .cpp files: the states behind the components' handles. They hold
// Bullet objects, so no header the game can reach includes this one.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace platform {

struct PhysicsBodyState;
struct PhysicsColliderState;

/// The states the per-step walks visit: every one but the quiet ones, which have rested
/// untouched since the last walk found nothing to do for them. A quiet body sleeps with
/// nothing pending; a quiet collider keeps its role, owner and pose. Either comes back when
/// its object moves or changes layer (it waits for that with `Transform::CallAtChange`),
/// when code changes it or what it belongs to, when it is destroyed, and (a body) when the
/// step wakes it.
template <class State>
struct LoudSet {
    std::vector<State*> list;  // in no order until `sorted`
    bool sorted = true;
    bool all = true;  // the set of states changed: every one is loud again (see `InOrder`)

    void Mark(State& s) {
        if (s.isLoud) return;
        s.isLoud = true;
        s.Woke();
        if (all) return;  // the list is made anew
        list.push_back(&s);
        sorted = false;
    }
    /// The loud states in the order of `owned` (the system's list of them).
    const std::vector<State*>& InOrder(const std::vector<std::unique_ptr<State>>& owned) {
        if (all) {
            list.clear();
            for (std::size_t i = 0; i < owned.size(); ++i) {
                State& s = *owned[i];
                s.order = static_cast<std::uint32_t>(i);
                if (!s.isLoud) s.Woke();
                s.isLoud = true;
                list.push_back(&s);
            }
            all = false;
            sorted = true;
        }
        if (!sorted) {
            std::sort(list.begin(), list.end(), [](const State* x, const State* y) { return x->order < y->order; });
            sorted = true;
        }
        return list;
    }
    /// After a walk: the ones found quiet leave the list.
    void DropQuiet() {
        if (all) list.clear();  // some in it may be gone
        else std::erase_if(list, [](const State* s) { return !s->isLoud; });
    }
};


/// The objects from one up to the root with their transforms' versions, as they were when
/// we last read that object's world pose, scale or owning body. While the chain and every
/// version on it are the same, what we read then still holds and need not be recomputed
/// through the parents again (most products sit on the floor untouched for most of a match).
///
/// The object's world stamp answers at once in the common case: while it is the same,
/// nothing on the chain moved or was re-parented, and the walk is not needed.
struct ChainStamp {
    std::vector<std::pair<const SceneObject*, std::uint64_t>> links;
    std::uint64_t worldStamp = 0;
    bool valid = false;

    bool Same(const SceneObject& o, bool versions) const {
        if (!valid) return false;
        if (o.GetTransform().WorldStamp() == worldStamp) return true;
        if (versions) return false;
        std::size_t i = 0;
        for (const SceneObject* p = &o; p; p = p->Parent(), ++i) {
            if (i >= links.size() || links[i].first != p) return false;
            if (versions && links[i].second != p->GetTransform().Version()) return false;
        }
        return i == links.size();
    }
    void Take(const SceneObject& o) {
        worldStamp = o.GetTransform().WorldStamp();
        links.clear();
        for (const SceneObject* p = &o; p; p = p->Parent()) links.emplace_back(p, p->GetTransform().Version());
        valid = true;
    }
};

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
    // A body's own axis factors, and whether sleep has fixed it in place (factors at zero).
    btVector3 linearFactor{1, 1, 1};
    btVector3 angularFactor{1, 1, 1};
    bool frozen = false;
    bool shapeless = false;  // a body with no collider: it meets nothing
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
    // The body above it, found when the chain was like this; forgotten when a body comes or
    // goes on its object or above it.
    ChainStamp ownerStamp;
    bool ownerKnown = false;
    Ref<Rigidbody> attached;
    bool hasAttached = false;
    // A switched-off trigger keeps its object in the world, meeting nothing (a character's
    // push area switches off and on again whenever a loose product enters it).
    bool parked = false;
    LoudSet<PhysicsColliderState>* loud = nullptr;  // the system's, once attached
    bool isLoud = false;
    bool watching = false;    // a call waits on the object's next change
    std::uint32_t order = 0;  // place among the system's colliders
    void Woke() {}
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
    LoudSet<PhysicsBodyState>* loud = nullptr;  // the system's, once attached
    bool isLoud = false;
    bool asleepBefore = false;  // asleep when this step's forces went in (after a whole loud step)
    bool watching = false;      // a call waits on the object's next change
    std::uint32_t order = 0;    // place among the system's bodies
    std::uint32_t rank = 0;     // place in the write order
    void Woke() { asleepBefore = false; }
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

/// A sleeping body stands as fixed as the floor for the solver: its axis factors at zero give
/// it an infinite mass. Waking gives it back its own factors.
inline void SetFrozen(btRigidBody& body, ObjectInfo& info, bool frozen) {
    if (info.frozen == frozen) return;
    info.frozen = frozen;
    body.setLinearFactor(frozen ? btVector3(0, 0, 0) : info.linearFactor);
    body.setAngularFactor(frozen ? btVector3(0, 0, 0) : info.angularFactor);
}

/// Whether the object's shape is made of several colliders (contact points then name one).
inline bool IsCompound(const btCollisionObject* o) {
    const auto* i = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
    return i && !i->collider && i->body && i->body->usesCompound;
}

/// The collider behind a simulation object; `index` picks the part of a compound body.
inline Collider* ColliderAt(const btCollisionObject* o, int index) {
    const auto* i = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
    if (!i) return nullptr;
    if (i->collider) return i->collider->parked ? nullptr : i->collider->collider;
    if (i->body && !i->body->parts.empty()) {
        if (i->body->usesCompound && index >= 0 && index < static_cast<int>(i->body->parts.size()))
            return i->body->parts[static_cast<std::size_t>(index)]->collider;
        return i->body->parts.front()->collider;
    }
    return nullptr;
}

}  // namespace platform
