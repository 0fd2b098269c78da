#include "platform/physics/SleepingIslands.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsStates.h"

namespace platform {

namespace {
bool Asleep(const btCollisionObject& o) { return o.getActivationState() == ISLAND_SLEEPING; }
/// Asleep, or still long enough to sleep at the end of this step.
bool Settled(const btCollisionObject& o) {
    return o.getActivationState() == ISLAND_SLEEPING || o.getActivationState() == WANTS_DEACTIVATION;
}

/// Too fast to fall asleep: the body's own sleeping thresholds decide.
bool Moving(const btCollisionObject& o) {
    const btRigidBody* body = btRigidBody::upcast(&o);
    if (!body) return true;
    const btScalar lin = body->getLinearSleepingThreshold();
    const btScalar ang = body->getAngularSleepingThreshold();
    return body->getLinearVelocity().length2() > lin * lin || body->getAngularVelocity().length2() > ang * ang;
}
/// The settled body of a touching manifold whose other body moves too fast to sleep: the
/// mover takes it into its island. None when both or neither are settled.
const btCollisionObject* JoinedBySettled(const btPersistentManifold& m) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    if (m.getNumContacts() == 0 || Settled(*o0) == Settled(*o1)) return nullptr;
    const btCollisionObject* settled = Settled(*o0) ? o0 : o1;
    const btCollisionObject* other = Settled(*o0) ? o1 : o0;
    if (!settled->mergesSimulationIslands() || !other->mergesSimulationIslands() || !Moving(*other)) return nullptr;
    return settled;
}
}  // namespace

void SleepingIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    // Which bodies take part in this step's islands: every one that is not settled, and the
    // settled ones something may join (a joint, a moving body touching it, an awake
    // kinematic body, which Bullet lets wake what it touches). Every other settled body
    // sleeps on alone and stays out of the islands' bookkeeping altogether, so its cost
    // grows with what moves, not with what lies in the arena.
    m_in.assign(static_cast<std::size_t>(objects.size()), 0);
    m_woken.assign(static_cast<std::size_t>(objects.size()), 0);
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        o->setIslandTag(-1);
        o->setCompanionId(-1);
        o->setHitFraction(1.0f);
        if (!o->isStaticOrKinematicObject() && !Settled(*o)) m_in[static_cast<std::size_t>(i)] = 1;
    }
    auto join = [this](const btCollisionObject& o) {
        if (!o.isStaticOrKinematicObject()) m_in[static_cast<std::size_t>(o.getWorldArrayIndex())] = 1;
    };
    if (auto* dynamics = dynamic_cast<btDynamicsWorld*>(world)) {
        for (int i = 0; i < dynamics->getNumConstraints(); ++i) {
            const btTypedConstraint* c = dynamics->getConstraint(i);
            if (!c->isEnabled()) continue;
            join(c->getRigidBodyA());
            join(c->getRigidBodyB());
        }
    }
    // A settled body joins what touches it while moving; Bullet wakes whatever shares a
    // manifold with an awake kinematic body, so such a body keeps an island of its own.
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (const btCollisionObject* k : {o0, o1}) {
            const btCollisionObject* other = k == o0 ? o1 : o0;
            if (k->isKinematicObject() && !Asleep(*k) && k->hasContactResponse() && !other->isStaticOrKinematicObject()) {
                join(*other);
                m_woken[static_cast<std::size_t>(other->getWorldArrayIndex())] = 1;
            }
        }
        if (const btCollisionObject* settled = JoinedBySettled(*m)) join(*settled);
    }
    int index = 0;
    for (int i = 0; i < objects.size(); ++i)
        if (m_in[static_cast<std::size_t>(i)]) objects[i]->setIslandTag(index++);
    initUnionFind(index);
    m_keep.assign(static_cast<std::size_t>(index), 0);
    for (int i = 0; i < objects.size(); ++i)
        if (m_woken[static_cast<std::size_t>(i)]) m_keep[static_cast<std::size_t>(objects[i]->getIslandTag())] = 1;

    // Moving bodies join as Bullet joins them: by overlapping bounding boxes.
    btOverlappingPairCache* pairs = world->getPairCache();
    const int pairCount = pairs->getNumOverlappingPairs();
    btBroadphasePair* pair = pairCount ? pairs->getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < pairCount; ++i) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
        if (!o0 || !o1 || !o0->mergesSimulationIslands() || !o1->mergesSimulationIslands()) continue;
        if (Settled(*o0) || Settled(*o1)) continue;
        getUnionFind().unite(o0->getIslandTag(), o1->getIslandTag());
    }
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (const btCollisionObject* settled = JoinedBySettled(*m)) {
            const btCollisionObject* other = settled == m->getBody0() ? m->getBody1() : m->getBody0();
            getUnionFind().unite(settled->getIslandTag(), other->getIslandTag());
        }
    }
}

void SleepingIslands::storeIslandActivationState(btCollisionWorld* world) {
    // Joints have joined their bodies by now. A set with no body awake (and none that a
    // kinematic body wakes) sleeps at the end of this step.
    btUnionFind& sets = getUnionFind();
    const int n = sets.getNumElements();
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    m_awake.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const int element = o->getIslandTag();
        if (element < 0) continue;
        if (!Settled(*o) || m_keep[static_cast<std::size_t>(element)]) m_awake[static_cast<std::size_t>(sets.find(element))] = 1;
    }

    // What Bullet's own store does (each body's island is its set; static and kinematic
    // objects belong to none), and in the same pass: sleeping bodies belong to no island
    // either, so the manifolds awake bodies share with them go to the awake bodies'
    // islands, where they stand fixed.
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (o->isStaticOrKinematicObject()) {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            continue;
        }
        const int element = o->getIslandTag();
        bool sleeps = true;
        if (element >= 0) {
            const int root = sets.find(element);
            sets.getElement(element).m_sz = i;
            o->setIslandTag(root);
            sleeps = !m_awake[static_cast<std::size_t>(root)];
        }
        o->setCompanionId(-1);
        btRigidBody* body = btRigidBody::upcast(o);
        auto* info = static_cast<ObjectInfo*>(o->getUserPointer());
        if (!body || !info) continue;
        if (sleeps) {
            o->setIslandTag(-1);
            if (!Asleep(*o)) o->setActivationState(ISLAND_SLEEPING);
        } else if (info->body && info->body->loud) {
            info->body->loud->Mark(*info->body);  // awake for this step: its results go back
        }
        SetFrozen(*body, *info, sleeps);
    }
}

}  // namespace platform
