/*
 * Finds out whether two collision objects overlap or lie within the callback's distance threshold,
 * and reports it as contact points. Test first tries cheap answers: separating axes for two boxes,
 * the box's faces for a capsule and a box. Pairs left undecided go to Bullet's closest-point
 * algorithms through a private dispatcher, whose configuration replaces the convex penetration
 * search with a fixed answer; BridgedResult passes the points on to the callback. For overlapping
 * cores the normal and distance are therefore placeholders, and only the fact that a point was
 * reported carries meaning.
 */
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
        // The two points differ only by kOverlapDistance along y and say nothing about the real
        // place or depth. Returning true tells the closest-point search that it has a result.
        v.setValue(0, 1, 0);
        pa.setValue(0, 0, 0);
        pb.setValue(0, TriggerOverlapTest::kOverlapDistance, 0);
        return true;
    }
};

/// The default pairings, with convex pairs measured by the overlap-only search.
struct OverlapConfiguration : btDefaultCollisionConfiguration {
    // Must be declared before convex, which is initialised with a pointer to it.
    OverlapOnly solver;
    btConvexConvexAlgorithm::CreateFunc convex{&solver};

    // Static because it runs to build the base class, before this object's own members exist.
    static btDefaultCollisionConstructionInfo Small() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;  // one pair at a time is alive
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    OverlapConfiguration() : btDefaultCollisionConfiguration(Small()) {}

    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) override {
        btCollisionAlgorithmCreateFunc* f = btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
        // Only the plain convex against convex creator is swapped; other pairings keep the one
        // Bullet chose.
        return f == m_convexConvexCreateFunc ? &convex : f;
    }
};

/// Hands each point found to the callback, as the world's own pair test does.
struct BridgedResult : btManifoldResult {
    btCollisionWorld::ContactResultCallback& callback;

    BridgedResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btCollisionWorld::ContactResultCallback& cb)
        : btManifoldResult(w0, w1), callback(cb) {}

    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
        // Depth is a signed distance, positive for a gap, so this drops points of pairs further
        // apart than the caller asked for.
        if (depth > m_closestPointDistanceThreshold) return;
        // The manifold may hold the two bodies in the opposite order to the wrappers. Objects,
        // part ids and indices must then all change places together, or the callback would get one
        // body's ids with the other body. Without a manifold the wrapper order stands.
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        // The incoming point lies on B, and A's point is found along the normal: (0, 1, 0) with an
        // upward normal and depth 0.2 gives (0, 1.2, 0).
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

/// The closest-point search's answer for two plain boxes wherever it is certain without
/// running it: boxes parted by more than `threshold` along an axis report nothing, boxes
/// whose cores (the boxes less their rounded margins) overlap are overlapping. The axes are
/// the fifteen that can part two boxes; a gap along any of them is no more than the true
/// distance. Only pairs near the border in between are left to the search.
enum class Quick { Apart, Overlapping, Unsure };

Quick BoxAgainstBox(const btCollisionObject& a, const btBoxShape& sa, const btCollisionObject& b, const btBoxShape& sb,
                    btScalar threshold) {
    // A margin of doubt: the search itself measures to a small tolerance.
    constexpr btScalar kDoubt = 1e-3f;
    const btMatrix3x3& ba = a.getWorldTransform().getBasis();
    const btMatrix3x3& bb = b.getWorldTransform().getBasis();
    const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    const btVector3 fa = sa.getHalfExtentsWithMargin(), fb = sb.getHalfExtentsWithMargin();
    const btVector3 ca = sa.getHalfExtentsWithoutMargin(), cb = sb.getHalfExtentsWithoutMargin();
    // r[i][j] is the cosine between axis i of a and axis j of b, and q its absolute value; t and u
    // are the offset between the centres along the axes of a and of b.
    btScalar r[3][3], q[3][3], t[3], u[3];
    for (int i = 0; i < 3; ++i) {
        const btVector3 x = ba.getColumn(i);
        t[i] = d.dot(x);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = x.dot(bb.getColumn(j));
            q[i][j] = btFabs(r[i][j]);
        }
    }
    for (int j = 0; j < 3; ++j) u[j] = d.dot(bb.getColumn(j));
    // Remembered instead of returning at once, since a later face axis may still prove the boxes
    // apart.
    bool coresMayPart = false;
    for (int i = 0; i < 3; ++i) {
        // Centre distance less both boxes' reach along the axis; negative means they overlap on
        // it. Take aligned boxes with half extents 1, margins 0.04 and threshold 0: centres 2.5
        // apart give full = 0.5, so Apart; 1.97 apart gives full = -0.03 but core = 1.97 - 1.92 =
        // 0.05, so the cores may part.
        const btScalar full = btFabs(t[i]) - fa[i] - (fb[0] * q[i][0] + fb[1] * q[i][1] + fb[2] * q[i][2]);
        if (full > threshold + kDoubt) return Quick::Apart;
        const btScalar core = btFabs(t[i]) - ca[i] - (cb[0] * q[i][0] + cb[1] * q[i][1] + cb[2] * q[i][2]);
        if (core > -kDoubt) coresMayPart = true;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar full = btFabs(u[j]) - fb[j] - (fa[0] * q[0][j] + fa[1] * q[1][j] + fa[2] * q[2][j]);
        if (full > threshold + kDoubt) return Quick::Apart;
        const btScalar core = btFabs(u[j]) - cb[j] - (ca[0] * q[0][j] + ca[1] * q[1][j] + ca[2] * q[2][j]);
        if (core > -kDoubt) coresMayPart = true;
    }
    // Overlap needs the cores to meet on every axis, so one doubtful face axis makes the nine edge
    // axes pointless.
    if (coresMayPart) return Quick::Unsure;
    // The edge against edge axes, for the cores only (a_i x b_j, not of unit length).
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Length of the cross product of two unit axes, from their cosine; btMax keeps
            // rounding from putting a negative number under the root.
            const btScalar length = btSqrt(btMax(btScalar(0), 1 - r[i][j] * r[i][j]));
            if (length < 1e-3f) continue;  // edges about parallel: a face axis stands for them
            const btScalar along = btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const btScalar reach = ca[i1] * q[i2][j] + ca[i2] * q[i1][j] + cb[j1] * q[i][j2] + cb[j2] * q[i][j1];
            // Both along and reach are scaled by the axis length, so the doubt is scaled too
            // instead of normalising the axis. A gap here only yields Unsure, leaving the distance
            // to the search.
            if (along - reach > -kDoubt * length) return Quick::Unsure;
        }
    }
    return Quick::Overlapping;
}

/// A capsule and a box parted by more than `threshold` along one of the box's faces.
bool CapsuleApartFromBox(const btCollisionObject& capsule, const btCapsuleShape& shape, const btCollisionObject& box,
                         const btBoxShape& boxShape, btScalar threshold) {
    const btMatrix3x3& axes = box.getWorldTransform().getBasis();
    const btVector3 half = boxShape.getHalfExtentsWithMargin();
    const btTransform& t = capsule.getWorldTransform();
    const btVector3 spine = t.getBasis().getColumn(shape.getUpAxis()) * shape.getHalfHeight();
    const btVector3 d = t.getOrigin() - box.getWorldTransform().getOrigin();
    for (int i = 0; i < 3; ++i) {
        const btVector3 n = axes.getColumn(i);
        // The capsule reaches towards the face by its projected half spine plus its radius.
        // Upright with half height 0.5 and radius 0.3, 2 above the centre of a box of half extent
        // 1, it leaves 2 - 1 - 0.5 - 0.3 = 0.2.
        const btScalar gap = btFabs(d.dot(n)) - half[i] - btFabs(spine.dot(n)) - shape.getRadius();
        if (gap > threshold + 1e-3f) return true;
    }
    // False does not mean overlap: a capsule off an edge or corner can be clear of the box with no
    // gap along a face axis.
    return false;
}
}  // namespace

struct TriggerOverlapTest::Parts {
    // Declared before the dispatcher, which reads its algorithm table from the configuration while
    // being constructed and must be destroyed first.
    OverlapConfiguration config;
    btCollisionDispatcher dispatcher{&config};
};

TriggerOverlapTest::TriggerOverlapTest() : m_parts(std::make_unique<Parts>()) {}
// Defaulted here because destroying the held Parts needs its complete type.
TriggerOverlapTest::~TriggerOverlapTest() = default;

void TriggerOverlapTest::Test(const btCollisionObject& a, const btCollisionObject& b, const btDispatcherInfo& info,
                              btCollisionWorld::ContactResultCallback& callback) {
    btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    const btScalar threshold = callback.m_closestDistanceThreshold;
    const btCollisionShape* shapeA = a.getCollisionShape();
    const btCollisionShape* shapeB = b.getCollisionShape();
    const int typeA = shapeA->getShapeType();
    const int typeB = shapeB->getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) {
        switch (BoxAgainstBox(a, *static_cast<const btBoxShape*>(shapeA), b, *static_cast<const btBoxShape*>(shapeB), threshold)) {
            case Quick::Apart: return;
            case Quick::Overlapping: {
                const btVector3 at = a.getWorldTransform().getOrigin();
                btManifoldPoint pt(btVector3(0, 0, 0), b.getWorldTransform().invXform(at), btVector3(0, 1, 0), kOverlapDistance);
                pt.m_positionWorldOnA = at;
                pt.m_positionWorldOnB = at;
                callback.addSingleResult(pt, &wa, -1, -1, &wb, -1, -1);
                return;
            }
            case Quick::Unsure: break;
        }
    } else if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) {
        if (CapsuleApartFromBox(a, *static_cast<const btCapsuleShape*>(shapeA), b, *static_cast<const btBoxShape*>(shapeB), threshold))
            return;
    } else if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE) {
        // The arguments are exchanged to put the capsule first; the answer is only yes or no, so
        // the order of the pair does not matter.
        if (CapsuleApartFromBox(b, *static_cast<const btCapsuleShape*>(shapeB), a, *static_cast<const btBoxShape*>(shapeA), threshold))
            return;
    }
    btCollisionDispatcher& d = m_parts->dispatcher;
    btCollisionAlgorithm* algorithm = d.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    BridgedResult result(&wa, &wb, callback);
    // Must be set before processCollision, because addContactPoint filters by it as the points
    // arrive.
    result.m_closestPointDistanceThreshold = callback.m_closestDistanceThreshold;
    algorithm->processCollision(&wa, &wb, info, &result);
    // The dispatcher built the algorithm in memory of its own, so the destructor is called by hand
    // and the memory is then given back, in that order.
    algorithm->~btCollisionAlgorithm();
    d.freeCollisionAlgorithm(algorithm);
}

}  // namespace platform
