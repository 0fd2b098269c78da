#include "platform/physics/PhysicsWorld.h"

#include <new>

namespace platform {

PhysicsWorld::PhysicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base made its own island manager and frees whatever it holds with btAlignedFree.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(SleepingIslands), 16);
    m_islands = new (memory) SleepingIslands();
    m_islandManager = m_islands;
}

void PhysicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // A sleeping body has no velocity to damp and no motion to predict.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void PhysicsWorld::saveKinematicState(btScalar timeStep) {
    // A moving kinematic body's velocity, worked out from its move, is what it pushes with; a
    // trigger that follows a character pushes nothing, so its velocity is never read.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        if (!body->hasContactResponse()) continue;
        body->saveKinematicState(timeStep);
    }
}

}  // namespace platform
