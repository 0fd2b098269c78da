/*
 * Keeps a list of the overlapping pairs in which one side is a trigger and the other is not. The
 * add callback filters and stores pairs, and the two remove callbacks drop them again, so the list
 * follows whoever reports the pairs.
 */
#include "platform/physics/TriggerPairList.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsStates.h"

namespace platform {

namespace {
// Gives a pair one fixed order, so removal finds it whichever way round the proxies are passed.
TriggerPairList::Pair Ordered(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    return a->m_uniqueId > b->m_uniqueId ? TriggerPairList::Pair{b, a} : TriggerPairList::Pair{a, b};
}

// A proxy without a client object or user pointer counts as no trigger.
bool IsTrigger(const btBroadphaseProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
    return info && info->trigger;
}
}  // namespace

btBroadphasePair* TriggerPairList::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    // An object's trigger flag stands while it is in the world: changing it builds a new one.
    if (IsTrigger(proxy0) != IsTrigger(proxy1)) m_pairs.push_back(Ordered(proxy0, proxy1));
    return nullptr;
}

void* TriggerPairList::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher*) {
    const Pair pair = Ordered(proxy0, proxy1);
    // Pairs the add filter turned away are not found here, which is fine. The last pair fills the
    // gap, so the list's order changes.
    if (const auto it = std::find(m_pairs.begin(), m_pairs.end(), pair); it != m_pairs.end()) {
        *it = m_pairs.back();
        m_pairs.pop_back();
    }
    return nullptr;
}

void TriggerPairList::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher*) {
    std::erase_if(m_pairs, [proxy](const Pair& p) { return p.first == proxy || p.second == proxy; });
}

}  // namespace platform
