#include "platform/physics/TriggerOverlapTest.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>

namespace platform {

namespace {
/// Stands in for the penetration depth search: overlapping cores are simply "overlapping".
struct OverlapOnly : btConvexPenetrationDepthSolver {
    bool calcPenDepth(btSimplexSolverInterface&, const btConvexShape*, const btConvexShape*, const btTransform&,
                      const btTransform&, btVector3& v, btVector3& pa, btVector3& pb, btIDebugDraw*) override {
        v.setValue(0, 1, 0);
        pa.setValue(0, 0, 0);
        pb.setValue(0, TriggerOverlapTest::kOverlapDistance, 0);
        return true;
    }
};

/// The default pairings, with convex pairs measured by the overlap-only search.
struct OverlapConfiguration : btDefaultCollisionConfiguration {
    OverlapOnly solver;
    btConvexConvexAlgorithm::CreateFunc convex{&solver};

    static btDefaultCollisionConstructionInfo Small() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;  // one pair at a time is alive
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    OverlapConfiguration() : btDefaultCollisionConfiguration(Small()) {}

    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) override {
        btCollisionAlgorithmCreateFunc* f = btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
        return f == m_convexConvexCreateFunc ? &convex : f;
    }
};

/// Hands each point found to the callback, as the world's own pair test does.
struct BridgedResult : btManifoldResult {
    btCollisionWorld::ContactResultCallback& callback;

    BridgedResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btCollisionWorld::ContactResultCallback& cb)
        : btManifoldResult(w0, w1), callback(cb) {}

    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
        if (depth > m_closestPointDistanceThreshold) return;
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
        const btCollisionObjectWrapper* w0 = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* w1 = swapped ? m_body0Wrap : m_body1Wrap;
        btManifoldPoint pt(w0->getCollisionObject()->getWorldTransform().invXform(pointA),
                           w1->getCollisionObject()->getWorldTransform().invXform(pointInWorld), normalOnBInWorld, depth);
        pt.m_positionWorldOnA = pointA;
        pt.m_positionWorldOnB = pointInWorld;
        pt.m_partId0 = swapped ? m_partId1 : m_partId0;
        pt.m_partId1 = swapped ? m_partId0 : m_partId1;
        pt.m_index0 = swapped ? m_index1 : m_index0;
        pt.m_index1 = swapped ? m_index0 : m_index1;
        callback.addSingleResult(pt, w0, pt.m_partId0, pt.m_index0, w1, pt.m_partId1, pt.m_index1);
    }
};
}  // namespace

struct TriggerOverlapTest::Parts {
    OverlapConfiguration config;
    btCollisionDispatcher dispatcher{&config};
};

TriggerOverlapTest::TriggerOverlapTest() : m_parts(std::make_unique<Parts>()) {}
TriggerOverlapTest::~TriggerOverlapTest() = default;

void TriggerOverlapTest::Test(const btCollisionObject& a, const btCollisionObject& b, const btDispatcherInfo& info,
                              btCollisionWorld::ContactResultCallback& callback) {
    btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    btCollisionDispatcher& d = m_parts->dispatcher;
    btCollisionAlgorithm* algorithm = d.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    BridgedResult result(&wa, &wb, callback);
    result.m_closestPointDistanceThreshold = callback.m_closestDistanceThreshold;
    algorithm->processCollision(&wa, &wb, info, &result);
    algorithm->~btCollisionAlgorithm();
    d.freeCollisionAlgorithm(algorithm);
}

}  // namespace platform
