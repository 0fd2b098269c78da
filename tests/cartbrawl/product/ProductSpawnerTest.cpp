/*
 * Drives a ProductSpawner in a simulated scene and checks when, where and under which names it
 * creates products. The Spawner helper wires a spawner whose creation event records times and
 * names in the fixture, Start marks time zero and begins the schedule, and stepping the context
 * lets products appear for comparison with the expected lists. The last two tests skip the
 * schedule and call SpawnProduct directly, to check placement, seeded repetition and the result
 * when nothing is configured.
 */
#include <gtest/gtest.h>

#include <set>

#include "ProductFixture.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Template.h"
#include "platform/physics/BoxCollider.h"

namespace producttest {
namespace {

// The name is pasted into the JSON unescaped, so it must hold no quote or backslash. It comes back
// at the front of the spawned objects' names, as in "Crate - Extra (1)".
std::unique_ptr<platform::Template> Crate(const std::string& name) {
    return platform::Template::FromString(R"({"objects": [{"id": 1, "name": ")" + name + R"(", "components": [
        {"type": "BoxCollider", "m_Size": [0.5, 0.5, 0.5]},
        {"type": "Rigidbody"},
        {"type": "GrabbableProduct", "m_DropAreaTag": "DropArea"}]}]})",
                                          name + ".json");
}

class ProductSpawnerTest : public ::testing::Test {
protected:
    ProductSpawnerTest() : ctx(kDt, Settings()), arena(ctx), crate(Crate("Crate")), can(Crate("Can")) {
        arena.Floor();
    }

    platform::BoxCollider& Box(const glm::vec3& center, const glm::vec3& size) {
        platform::SceneObject& o = arena.World().CreateObject("SpawnArea");
        o.GetTransform().SetPosition(center);
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        box.SetEnabled(false);  // a region to draw points from, not a body
        return box;
    }
    product::ProductSpawner& Spawner(int delay, std::vector<float> intervals, bool stopAfterLast) {
        platform::SceneObject& o = arena.World().CreateObject("Spawner");
        auto& spawner = o.AddComponent<product::ProductSpawner>();
        spawner.m_InitialSpawnDelay = delay;
        spawner.m_SpawnIntervals = std::move(intervals);
        spawner.m_StopAfterLastInterval = stopAfterLast;
        // Only a raw pointer is handed over; the fixture's unique_ptr owns the template and has to
        // stay alive while the spawner can still create from it.
        spawner.m_ProductsToSpawn = {crate.get()};
        spawner.m_AreasToSpawn.emplace_back(&Box({0.0f, 3.0f, 0.0f}, {4.0f, 1.0f, 4.0f}));
        // Spawners made in the same test append to the same two lists, and times count from the
        // latest Start.
        spawner.OnProductSpawned.Add(this, [this](product::GrabbableProduct* p) {
            times.push_back(platform::Time::time() - started);
            names.push_back(p->Object().Name());
        });
        return spawner;
    }
    void Start(product::ProductSpawner& spawner) {
        started = platform::Time::time();
        spawner.StartSpawn();
    }

    // Has to stay declared before arena, which is constructed from it; members are destroyed in
    // reverse order, so the context outlives the arena.
    test::SceneTestContext ctx;
    Arena arena;
    std::unique_ptr<platform::Template> crate;
    std::unique_ptr<platform::Template> can;
    float started = 0.0f;
    std::vector<float> times;
    std::vector<std::string> names;
};

TEST_F(ProductSpawnerTest, FollowsItsScheduleAndStopsAfterTheLastEntryWhenAsked) {
    struct Case {
        std::vector<float> intervals;
        bool stop;
        std::vector<float> times;
    };
    // With delay 5 and intervals 2 and 3, products come at 5 and 5 + 2 = 7. Without the stop the
    // last interval repeats, giving 10, 13 and 16; the next would fall at 19, past the 17 seconds
    // stepped. With the stop, the last entry brings no product, so nothing comes at 10.
    const Case cases[] = {
        {{2.0f, 3.0f}, true, {5.0f, 7.0f}},
        {{2.0f, 3.0f}, false, {5.0f, 7.0f, 10.0f, 13.0f, 16.0f}},
        {{}, false, {5.0f}},  // no schedule: one product
        {{}, true, {5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intervals.size() << " intervals, stop " << c.stop);
        times.clear();
        product::ProductSpawner& spawner = Spawner(5, c.intervals, c.stop);
        Start(spawner);
        ctx.StepSeconds(17.0f);
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(spawner.SpawnCount(), static_cast<int>(c.times.size()));
        // An endless schedule would otherwise keep running into the next case and add its products
        // to the shared times list.
        spawner.StopSpawn();
    }
}

TEST_F(ProductSpawnerTest, APauseHoldsOnlyTheMomentOfCreation) {
    product::ProductSpawner& spawner = Spawner(5, {2.0f, 3.0f}, true);
    Start(spawner);
    ctx.StepSeconds(4.0f);
    spawner.PauseSpawn();
    ctx.StepSeconds(5.0f);
    EXPECT_TRUE(times.empty());
    spawner.ResumeSpawn();
    ctx.StepSeconds(3.0f);
    // The delay runs out at 5, inside the pause from 4 to 9, so the first product comes on the
    // first step after the resume. The interval of 2 then counts from that actual creation, not
    // from the planned 5.
    EXPECT_EQ(times, (std::vector<float>{9.0f + kDt, 11.0f + kDt}));
}

TEST_F(ProductSpawnerTest, NumbersItsProductsAndContinuesTheScheduleAfterARestart) {
    product::ProductSpawner& spawner = Spawner(1, {1.0f}, false);
    Start(spawner);
    ctx.StepSeconds(3.0f);
    spawner.StopSpawn();
    ctx.StepSeconds(5.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"Crate - Extra (1)", "Crate - Extra (2)", "Crate - Extra (3)"}));
    spawner.StopSpawn();  // nothing runs: nothing happens
    Start(spawner);
    ctx.StepSeconds(1.0f);
    ASSERT_EQ(names.size(), 4u);
    // The number carries on from 3 instead of starting again at 1, so names stay distinct across
    // restarts of one spawner.
    EXPECT_EQ(names.back(), "Crate - Extra (4)");
    ASSERT_FALSE(product::GrabbableProduct::All.empty());
    EXPECT_EQ(product::GrabbableProduct::All.back()->Object().Name(), "Crate - Extra (4)");
}

TEST_F(ProductSpawnerTest, SpawnsAnywhereInItsBoxesAndReplaysWithTheSameSeed) {
    platform::SceneObject& o = arena.World().CreateObject("Spawner");
    auto& spawner = o.AddComponent<product::ProductSpawner>();
    spawner.m_ProductsToSpawn = {crate.get(), can.get()};
    platform::BoxCollider& low = Box({-5.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    platform::BoxCollider& high = Box({5.0f, 6.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
    spawner.m_AreasToSpawn = {&low, &high};

    auto run = [&](std::uint64_t seed) {
        platform::Random::Seed(seed);
        std::vector<glm::vec3> positions;
        std::set<std::string> kinds;
        int inHigh = 0;
        for (int i = 0; i < 60; ++i) {
            // No step runs between draws, so the position read next is the one the spawner chose,
            // before physics could move the product.
            product::GrabbableProduct* p = spawner.SpawnProduct();
            const glm::vec3 at = p->GetTransform().Position();
            const bool inside = low.Bounds().Contains(at) || high.Bounds().Contains(at);
            EXPECT_TRUE(inside) << at.x << " " << at.y << " " << at.z;
            inHigh += high.Bounds().Contains(at) ? 1 : 0;
            // Cuts the name at its first space, so "Crate - Extra (7)" counts as "Crate" whatever
            // its number.
            kinds.insert(p->Object().Name().substr(0, p->Object().Name().find(' ')));
            positions.push_back(at);
        }
        EXPECT_EQ(kinds, (std::set<std::string>{"Can", "Crate"}));
        // Two areas over 60 draws would average 30 each if picked evenly; the wide margins only
        // rule out an area that is hardly used.
        EXPECT_GT(inHigh, 10);
        EXPECT_LT(inHigh, 50);
        return positions;
    };
    const std::vector<glm::vec3> first = run(77);
    // Only positions are compared, because the numbers in the names keep growing from run to run.
    EXPECT_EQ(run(77), first);
    EXPECT_NE(run(78), first);
}

TEST_F(ProductSpawnerTest, ASpawnerWithNothingToSpawnSaysSo) {
    platform::SceneObject& o = arena.World().CreateObject("Empty");
    auto& spawner = o.AddComponent<product::ProductSpawner>();
    EXPECT_EQ(spawner.SpawnProduct(), nullptr);
    EXPECT_TRUE(ctx.Log().Contains("[ProductSpawner] \"Empty\" has no product or no area to spawn in"));
    EXPECT_EQ(spawner.SpawnCount(), 0);
}

}  // namespace
}  // namespace producttest
