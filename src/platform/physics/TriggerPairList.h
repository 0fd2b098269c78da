#pragma once
// Internal to the physics .cpp files (Bullet types).
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCallback.h>

namespace platform {

/// The broad phase's pairs with a trigger on exactly one side, kept up to date as the pair
/// cache adds and drops pairs (it tells a second listener of each), so the step's exact
/// trigger tests go through those few instead of every pair in the arena. Each pair is
/// held in the cache's own order (the proxy with the lower id first).
class TriggerPairList : public btOverlappingPairCallback {
public:
    using Pair = std::pair<btBroadphaseProxy*, btBroadphaseProxy*>;

    const std::vector<Pair>& Pairs() const { return m_pairs; }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    std::vector<Pair> m_pairs;
};

}  // namespace platform
