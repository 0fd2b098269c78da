#pragma once
// Internal to the physics .cpp files (Bullet types).
#include <btBulletCollisionCommon.h>

#include <memory>

namespace platform {

/// The exact test of a trigger pair, answering only how near two objects are and whether
/// they overlap. The world's own pair test also measures how deep overlapping shapes
/// interpenetrate (an expanding-polytope search for every product lying in a drop area);
/// a trigger only asks whether they touch, so here that search is replaced by a constant
/// "overlapping" answer. Distances of shapes apart come from the very same closest-point
/// search as before, so what counts as touching does not change. Two plain boxes (and a
/// capsule against a box) are first put to separating axes, which settle most pairs at a
/// fraction of the search's cost wherever its answer is certain: plainly apart, or (boxes)
/// cores overlapping.
class TriggerOverlapTest {
public:
    /// Overlapping shapes report this (negative) distance.
    static constexpr btScalar kOverlapDistance = -1e-3f;

    TriggerOverlapTest();
    ~TriggerOverlapTest();
    TriggerOverlapTest(const TriggerOverlapTest&) = delete;
    TriggerOverlapTest& operator=(const TriggerOverlapTest&) = delete;

    /// Reports the nearest points of `a` and `b` within `callback.m_closestDistanceThreshold`
    /// to `callback`, the way `btCollisionWorld::contactPairTest` does.
    void Test(const btCollisionObject& a, const btCollisionObject& b, const btDispatcherInfo& info,
              btCollisionWorld::ContactResultCallback& callback);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace platform
