// Queries against the world as the scene stands now: sphere casts, overlaps and rays.
#include <algorithm>
#include <map>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystemImpl.h"

namespace platform {

namespace {
// Tests an object's own layer bit against the query's mask before Bullet computes any contact. An
// object with no ObjectInfo behind its user pointer is rejected.
bool InMask(const btBroadphaseProxy* proxy, int layerMask) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* i = static_cast<const ObjectInfo*>(o->getUserPointer());
    return i && (GroupOf(i->layer) & layerMask) != 0;
}

// Gathers what the probe already touches, one hit per collider at distance zero. Later contact
// points on the same collider are ignored.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    int layerMask = ~0;
    std::map<std::uint64_t, RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, layerMask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may report the pair in either order, so the other side, its part index and its
        // point are picked by comparing with the probe. The stored normal runs from the collider
        // towards the probe, hence the sign flip when the probe is B.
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
        // For a compound body the triangle index carries the child number, which ColliderAt uses
        // to pick the part. Without shape info, -1 makes it fall back to the first part.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_hitCollisionObject, index);
        if (!c) return m_closestHitFraction;
        const float d = r.m_hitFraction * length;
        auto it = hits.find(c->Id());
        // A compound or mesh can report one collider several times; the nearest stays. With length
        // 8, a fraction of 0.5 stores 4, and a later 0.25 replaces it with 2.
        if (it != hits.end() && it->second.distance <= d) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->AttachedRigidbody();
        // Despite its name, Bullet gives this point in world space for a convex sweep, so it needs
        // no transform.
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
        // A null collider, such as a parked one, leaves the fraction alone, so it does not hide
        // what lies behind it.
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

// Nearest first; the stable sort leaves equal distances, such as overlaps at zero, in id order.
std::vector<RaycastHit> Sorted(const std::map<std::uint64_t, RaycastHit>& hits) {
    std::vector<RaycastHit> out;
    for (const auto& [id, h] : hits) out.push_back(h);  // ids ascending: creation order
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// Keeps the end point finite when a caller passes an infinite distance.
constexpr float kLongestCast = 10000.0f;
}  // namespace

// Works in two stages: a contact test at the origin, then a sweep along the direction. The results
// are merged by collider id and sorted.
bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                               int layerMask, std::vector<RaycastHit>& hits) {
    hits.clear();
    Impl& m = *m_impl;
    // Poses must be in the world before the bounding boxes are refreshed, since the boxes derive
    // from them and the broadphase searches by box.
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
    // A zero direction or distance leaves just the overlap stage, which OverlapSphere relies on.
    if (len > 1e-6f && distance > 0.0f) {
        const glm::vec3 dir = direction / len;
        SweepCallback sweep;
        sweep.layerMask = layerMask;
        // Must match the distance between from and to, because the callback turns fractions into
        // distances with it.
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

// Reports the nearest hit alone, and leaves the caller's hit untouched when it returns false.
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
    // Dividing by the length makes maxDistance count in world units: direction (0, 0, 2) with
    // maxDistance 5 ends 5 units away, not 10.
    cb.to = ToBt(origin + direction / len * std::min(maxDistance, kLongestCast));
    m.world.rayTest(cb.from, cb.to, cb);
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

}  // namespace platform
