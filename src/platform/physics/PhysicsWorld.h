#pragma once
// Internal to the physics .cpp files (Bullet types).
#include <btBulletDynamicsCommon.h>

#include "platform/physics/SleepingIslands.h"

namespace platform {

/// Bullet's discrete world with islands in which a touch wakes only what it touches, and
/// whose per-step work before the solver skips bodies that sleep and triggers.
class PhysicsWorld final : public btDiscreteDynamicsWorld {
public:
    PhysicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config);

    SleepingIslands& Islands() { return *m_islands; }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    SleepingIslands* m_islands = nullptr;  // owned by the base, as its island manager
};

}  // namespace platform
