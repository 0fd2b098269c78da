#pragma once
// Internal to the physics .cpp files: the simulation world behind `PhysicsSystem`. Its work
// is split by phase over PhysicsBuild.cpp (building and tearing down simulation objects),
// PhysicsSync.cpp (the scene into the world and back), PhysicsPairs.cpp (trigger and
// contact pairs and their messages) and PhysicsQueries.cpp; PhysicsSystem.cpp holds the
// step's order and the components' hooks.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsSolver.h"
#include "platform/physics/PhysicsStates.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerOverlapTest.h"
#include "platform/physics/TriggerPairList.h"

namespace platform {

class ConfigurableJoint;

// A resting contact flickers around distance 0; anything this close counts as touching,
// and a trigger pair, once in, stays in until it is this far apart.
constexpr btScalar kTouchDistance = 0.02f;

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
    enum class MessageKind { Enter, Stay, Exit };
    struct TriggerMessage {
        MessageKind kind;
        Key key;
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    struct CollisionMessage {
        Key key;
        Ref<Collider> a, b;
        glm::vec3 point, normalOnA;
    };

    struct PairTest;  // the exact test of one trigger pair (PhysicsPairs.cpp)
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    /// The nearest distance between two colliders seen by an exact pair test.
    struct Nearest {
        Collider* a;  // on the first object
        Collider* b;  // on the second
        btScalar distance;
    };
    // The exact test of a trigger pair, kept for the next step: when neither object has moved
    // or been rebuilt since, the test would give the very same answer (a drop area and the
    // products resting in it, step after step).
    struct PairMeasure {
        std::uint64_t serial0, serial1;
        btTransform pose0, pose1;
        std::size_t first, count;  // into the nearest list
    };

    Filter filter;
    TriggerPairList triggerPairs;  // before the broad phase: it hears of the pairs dropped at teardown
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    PhysicsSolver solver;
    PhysicsWorld world{&dispatcher, &broadphase, &solver, &config};
    TriggerOverlapTest overlapTest;

    std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
    std::vector<std::unique_ptr<PhysicsBodyState>> bodies;
    std::vector<std::unique_ptr<PhysicsJointState>> joints;
    std::vector<PhysicsBodyState*> writeOrder;  // parents before children
    LoudSet<PhysicsBodyState> loudBodies;
    LoudSet<PhysicsColliderState> loudColliders;
    std::vector<PhysicsBodyState*> writePass;  // this step's loud bodies in the write order
    bool writeOrderDirty = true;
    bool jointChainsChanged = false;  // a joint was built or taken down since the last count
    std::set<Key> ignored;
    // Both sorted by key (collider creation order), which is the order messages go out in.
    std::vector<std::pair<Key, TriggerPair>> triggers;
    std::vector<Key> touching;
    bool touchingEdited = true;  // since the last diff, by a pair dropped or ignored
    bool contactsSame = false;   // this step's contacts are the last step's, in order
    float lastStep = 0.02f;
    bool syncBeforeStep = false;  // the sync running is the step's own
    std::uint64_t serials = 0;

    // Scratch kept from step to step so a step allocates nothing in the steady state.
    std::vector<Collider*> goneColliders;
    std::vector<Rigidbody*> goneBodies;
    std::vector<std::pair<Key, TriggerPair>> nowTriggers;
    std::vector<std::pair<Key, Contact>> nowContacts;
    std::vector<Key> nowTouching;
    std::vector<Nearest> nearestScratch;
    std::vector<PairMeasure> measures, nextMeasures;
    std::vector<Nearest> measured, nextMeasured;
    std::vector<std::pair<Key, Contact>> contactsSeen;        // in the dispatcher's order
    std::vector<std::pair<Key, Contact>> contactsBefore;      // the same, one step ago
    int contactStamp = 1;                                     // of the last contact reading (never 0)
    std::vector<std::pair<Key, std::uint32_t>> contactOrder;  // (key, index into contactsSeen), sorted
    std::vector<std::pair<Key, std::uint32_t>> contactFresh;  // the entries read again this step
    std::vector<std::pair<Key, Contact>> contactScratch;      // one manifold, read while in place
    std::vector<std::pair<Key, std::uint32_t>> contactKept;   // last step's order of the copied ones
    std::vector<std::uint32_t> contactMoved;                  // per entry of contactsBefore: where it went
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
    std::vector<TriggerMessage> triggerMessages;
    std::vector<CollisionMessage> collisionMessages;

    Impl();
    ~Impl();

    static bool Has(const std::vector<Key>& keys, const Key& key) {
        return std::binary_search(keys.begin(), keys.end(), key);
    }
    static auto FindPair(std::vector<std::pair<Key, TriggerPair>>& pairs, const Key& key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const auto& e, const Key& k) { return e.first < k; });
        return (it != pairs.end() && it->first == key) ? it : pairs.end();
    }
    bool HasTrigger(const Key& key) { return FindPair(triggers, key) != triggers.end(); }
    static Key MakeKey(std::uint64_t a, std::uint64_t b) { return a < b ? Key{a, b} : Key{b, a}; }

    // --- pair rules (PhysicsBuild.cpp) ---
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const;

    // --- building and teardown (PhysicsBuild.cpp) ---
    void DestroyConstraint(PhysicsJointState& j);
    void DestroyOwnObject(PhysicsColliderState& c);
    void DestroyBody(PhysicsBodyState& b);
    void LeaveRole(PhysicsColliderState& c);
    void DropPairsOf(std::uint64_t id);
    void Refresh(btCollisionObject* o);
    void RefreshObjectOf(const Collider& c);
    void BuildShape(PhysicsColliderState& c);
    void BuildOwnObject(PhysicsColliderState& c);
    void BuildBody(PhysicsBodyState& b);
    btCollisionShape* BuildBodyShape(PhysicsBodyState& b);
    void ConfigureBody(PhysicsBodyState& b, btCollisionShape& shape);
    void PlaceBody(PhysicsBodyState& b);
    void BuildJoint(PhysicsJointState& j);
    void SetJointChainIterations();
    void CaptureRestPose(PhysicsJointState& j, Rigidbody& own, Rigidbody* other);
    static void ApplyLimits(const ConfigurableJoint& joint, btGeneric6DofSpring2Constraint& c);
    void DetachCollider(Collider& collider, bool destroyed);
    void DetachBody(Rigidbody& rb);
    void ForgetOwnersUnder(const SceneObject& o);

    // --- the scene into the world before each step and query, and back (PhysicsSync.cpp) ---
    void TakeStepLength(float step);
    void Sync();
    void DropGoneBodies();
    Rigidbody* AttachedBodyOf(PhysicsColliderState& c);
    void AssignColliderRoles();
    void RebuildBodies();
    void RebuildMovedColliderLayers();
    void BuildDirtyJoints();
    void SortWriteOrder();
    /// A quiet state's object moving or changing layer makes it loud again (`Component` is the
    /// state's component, whose `m_state` leads back to it).
    template <class Component, class State>
    static void WatchObject(State& s, Component& component) {
        s.isLoud = false;
        if (s.watching) return;
        s.watching = true;
        component.GetTransform().CallAtChange([ref = Ref<Component>(&component)] {
            if (Component* c = ref.Get(); c && c->m_state) {
                c->m_state->watching = false;
                if (c->m_state->loud) c->m_state->loud->Mark(*c->m_state);
            }
        });
    }
    /// The loud bodies and colliders, in the order of `bodies` and `colliders` (see `LoudSet`).
    const std::vector<PhysicsBodyState*>& Loud() { return loudBodies.InOrder(bodies); }
    const std::vector<PhysicsColliderState*>& LoudColliders() { return loudColliders.InOrder(colliders); }
    /// After a step: a loud body asleep through all of it with nothing pending goes quiet.
    void QuietDown(PhysicsBodyState& b);
    void PushBodyPoses();
    void PushColliderPoses();
    void MovedBox(btCollisionObject& o);
    void ApplyForces();
    void Simulate(float step);
    void WriteBack();
    void WriteBody(PhysicsBodyState& b);

    // --- pairs after the step and their messages (PhysicsPairs.cpp) ---
    const PairMeasure* FindMeasure(std::uint64_t s0, std::uint64_t s1) const;
    void FindTriggerPairs();
    void FindContacts();
    void ReadManifold(const btPersistentManifold& m, std::vector<std::pair<Key, Contact>>& found);
    void DiffTriggers();
    void DiffContacts();
    void SendTriggerMessages();
    void SendCollisionMessages();
};

}  // namespace platform
