#pragma once
// Internal to the physics .cpp files (Bullet types).
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace platform {

/// Islands in which a touch wakes only what it touches. Bullet joins every two bodies whose
/// bounding boxes overlap into one island, and an island sleeps only when all of it is
/// still and wakes whole when anything in it is touched: a heap of products stays awake
/// as one island while anything moves in it, and wakes whole at every touch. Here bodies
/// still enough to sleep (asleep, or about to be) join nothing by themselves: two of them
/// never join, and one joins an island only when a body touching it moves too fast to
/// sleep, or when a moving kinematic body touches it (Bullet wakes those). So each still
/// body of a heap sleeps on its own, and a touch wakes the bodies touched; if they move,
/// they wake the bodies they touch in turn. A sleeping body belongs to no island and
/// stands, for the solver, as fixed as the floor: awake bodies resting on it are held by
/// it without moving it.
class SleepingIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    std::vector<char> m_in;      // per object: takes part in this step's islands
    std::vector<char> m_woken;   // per object: an awake kinematic body touches it
    std::vector<char> m_keep;    // per element: woken by a kinematic body this step
    std::vector<char> m_awake;   // per set root: some member is awake
};

}  // namespace platform
