/*
 * Checks a TriggerPairList against the Bullet pair cache that feeds it. The list hears of pairs
 * only through the cache's callback, while the expected pairs are worked out afresh each round
 * from the cache's whole array. Objects are moved, removed and returned at random, then the broad
 * phase is updated and the two lists are compared.
 */
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/PhysicsStates.h"
#include "platform/physics/TriggerPairList.h"

using platform::ObjectInfo;
using platform::TriggerPairList;

namespace {

// Boxes moved about at random in a small room, some of them triggers, some taken out and put
// back: after every round the list holds exactly the broad phase's pairs with one trigger.
TEST(TriggerPairList, HoldsTheCachesPairsWithOneTriggerThroughMovesRemovalsAndReturns) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    TriggerPairList list;
    // Set before the first object is added, so the list hears of each pair from the start. The
    // cache keeps only the pointer.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&list);

    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    constexpr int kObjects = 14;
    // Sized once and never grown, because the objects keep pointers to its elements.
    std::vector<ObjectInfo> infos(kObjects);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<bool> inWorld(kObjects, true);
    // A fixed seed, so a failing round comes back in the next run of the same build.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> at(-2.0f, 2.0f);
    for (int i = 0; i < kObjects; ++i) {
        // Objects 0, 3, 6, 9 and 12 are triggers, the other nine are not.
        infos[static_cast<std::size_t>(i)].trigger = i % 3 == 0;
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        o->setUserPointer(&infos[static_cast<std::size_t>(i)]);
        o->getWorldTransform().setOrigin(btVector3(at(random), at(random), at(random)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < kObjects; ++i) {
            auto& o = *objects[static_cast<std::size_t>(i)];
            // 0 takes out, 1 puts back, 2 to 5 move and 6 to 9 leave alone. A 0 for an object
            // already out, or a 1 for one already in, falls through to the move.
            const int roll = static_cast<int>(random() % 10);
            if (roll == 0 && inWorld[static_cast<std::size_t>(i)]) {
                world.removeCollisionObject(&o);
                inWorld[static_cast<std::size_t>(i)] = false;
            } else if (roll == 1 && !inWorld[static_cast<std::size_t>(i)]) {
                world.addCollisionObject(&o);
                inWorld[static_cast<std::size_t>(i)] = true;
            } else if (roll < 6) {
                o.getWorldTransform().setOrigin(btVector3(at(random), at(random), at(random)));
            }
        }
        world.updateAabbs();
        broadphase.calculateOverlappingPairs(&dispatcher);

        std::vector<TriggerPairList::Pair> expected;
        const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            const auto trigger = [](const btBroadphaseProxy* proxy) {
                return static_cast<const ObjectInfo*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer())->trigger;
            };
            // Exactly one of the two is a trigger: pairs of two triggers or of none are left out.
            if (trigger(pairs[p].m_pProxy0) != trigger(pairs[p].m_pProxy1)) expected.emplace_back(pairs[p].m_pProxy0, pairs[p].m_pProxy1);
        }
        std::vector<TriggerPairList::Pair> held = list.Pairs();
        // Neither list promises an order, so both are sorted first.
        std::sort(expected.begin(), expected.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, expected) << "round " << round;
        checked += static_cast<int>(expected.size());
    }
    EXPECT_GT(checked, 100) << "the rounds had trigger pairs to follow";
    // The objects are destroyed before the world, which would otherwise reach for them in its
    // destructor. Taking them out must also empty the list.
    for (int i = 0; i < kObjects; ++i)
        if (inWorld[static_cast<std::size_t>(i)]) world.removeCollisionObject(objects[static_cast<std::size_t>(i)].get());
    EXPECT_TRUE(list.Pairs().empty());
}

}  // namespace
