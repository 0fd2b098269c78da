/*
 * Checks what goes into a baked mesh, what a failed or repeated bake leaves behind, and how point
 * queries behave at extreme distances. Tests about colliders go through a real scene load:
 * FunctionScenes wraps build functions as scenes, and LoadScenes installs them, requests one and
 * steps so that it loads and its surface bakes. The result is then judged by the route an agent
 * gets, where about 10 m means open floor and more than 14 m a wall in the way. Tests about limits
 * and queries hand geometry straight to the surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NavigationTestScene.h"
#include "platform/core/DataError.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace navtest;

namespace {

/// Scenes built by functions, so a test goes through a real scene load.
class FunctionScenes : public SceneSource {
public:
    // Takes the functions by value and moves them in; a scene's index is its position in this
    // list.
    explicit FunctionScenes(std::vector<std::function<void(World&)>> scenes) : m_scenes(std::move(scenes)) {}
    int Count() const override { return static_cast<int>(m_scenes.size()); }
    std::string NameAt(int index) const override { return "scene" + std::to_string(index); }
    // Names are generated from the index, so the lookup compares against each in turn: "scene1"
    // gives 1, an unknown name -1.
    int IndexOf(std::string_view name) const override {
        for (int i = 0; i < Count(); ++i)
            if (NameAt(i) == name) return i;
        return -1;
    }
    // The index must lie in [0, Count()). The build function is copied into the result, so the
    // list keeps its own and the same scene can be loaded again.
    std::unique_ptr<PreparedScene> Prepare(int index) override {
        // Preparing creates no objects; they are built when Instantiate runs the function on the
        // world.
        struct Prepared : PreparedScene {
            std::function<void(World&)> build;
            void Instantiate(World& world) override { build(world); }
        };
        auto p = std::make_unique<Prepared>();
        p->build = m_scenes[static_cast<std::size_t>(index)];
        return p;
    }

private:
    std::vector<std::function<void(World&)>> m_scenes;
};

// The source has to be in place before the request, and the step lets the requested load run. A
// load that fails with an exception passes it on to the caller, which the test for an empty level
// relies on.
void LoadScenes(test::SceneTestContext& ctx, std::vector<std::function<void(World&)>> scenes, int first = 0) {
    ctx.Engine().SetSceneSource(std::make_unique<FunctionScenes>(std::move(scenes)));
    ctx.Engine().RequestSceneLoad(first);
    ctx.Step();
}

/// A level root with the surface and a 20 x 20 m floor below it; returns the root.
SceneObject& Level(World& world) {
    SceneObject& level = world.CreateObject("Level");
    level.AddComponent<NavMeshSurface>();
    // A child of the surface's object, which is what makes its collider part of the bake.
    SceneObject& floor = world.CreateObject("Floor", &level);
    // The box is 1 m thick, so a centre at -0.5 puts the top at y = 0, where the agents stand.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    return level;
}

/// The wall across the middle, 1 x 2 x 12 m.
BoxCollider& Wall(World& world, SceneObject* parent) {
    // A null parent puts the wall outside the level. The collider is returned so that a case can
    // change it while the scene is still being built, before the bake.
    SceneObject& wall = world.CreateObject("Wall", parent);
    wall.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& box = wall.AddComponent<BoxCollider>();
    box.SetSize({1.0f, 2.0f, 12.0f});
    return box;
}

/// Length of the path from (-5, 0, 0) to (5, 0, 0) in the loaded scene.
float PathLength(test::SceneTestContext& ctx) {
    NavMeshAgent& agent = MakeAgent(ctx, "probe", {-5.0f, 0.0f, 0.0f});
    // EXPECT and not ASSERT, because a gtest ASSERT needs a function that returns void.
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    // The path may be pending until a frame has run, so the distance is read after this step.
    ctx.Step();
    return agent.RemainingDistance();
}

// One way of placing the wall, with the expected outcome: whether the baked mesh has to lead
// around it.
struct WallCase {
    const char* name;
    std::function<void(World&)> scene;
    bool blocks;
};

class NavMeshSurfaceColliders : public ::testing::TestWithParam<WallCase> {};

TEST_P(NavMeshSurfaceColliders, BakesOnlyStaticSolidCollidersUnderIt) {
    test::SceneTestContext ctx;
    LoadScenes(ctx, {GetParam().scene});
    // Rules out a missing mesh first, so that a wrong length below is due to what was baked.
    ASSERT_NE(ctx.Engine().FindSystem<NavigationSystem>()->Mesh(), nullptr);
    const float length = PathLength(ctx);
    if (GetParam().blocks)
        EXPECT_GT(length, 14.0f);
    else
        EXPECT_NEAR(length, 10.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, NavMeshSurfaceColliders,
    ::testing::Values(
        WallCase{"Static", [](World& w) { Wall(w, &Level(w)); }, true},
        WallCase{"ScaledAndRotated",
                 [](World& w) {
                     // Another way to the same wall: a 1 x 2 x 1 m box scaled by 12 along x and
                     // turned by 90 degrees about y fills 1 x 2 x 12 m again. If the bake ignored
                     // the scale, just a 1 m block would stand in the way.
                     BoxCollider& b = Wall(w, &Level(w));
                     b.SetSize({1.0f, 2.0f, 1.0f});
                     b.GetTransform().SetLocalScale({12.0f, 1.0f, 1.0f});
                     b.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
                 },
                 true},
        WallCase{"Trigger", [](World& w) { Wall(w, &Level(w)).SetIsTrigger(true); }, false},
        WallCase{"Disabled", [](World& w) { Wall(w, &Level(w)).SetEnabled(false); }, false},
        WallCase{"OnKinematicBody",
                 [](World& w) { Wall(w, &Level(w)).Object().AddComponent<Rigidbody>().SetIsKinematic(true); }, false},
        WallCase{"OutsideTheSurface",
                 [](World& w) {
                     // The level is complete without the wall, which then goes to the scene's
                     // root: it is static and solid, but not under the surface.
                     Level(w);
                     Wall(w, nullptr);
                 },
                 false}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST(NavMeshSurface, SphereIsBakedAsAnObstacle) {
    test::SceneTestContext ctx;
    LoadScenes(ctx, {[](World& w) {
                   SceneObject& ball = w.CreateObject("Ball", &Level(w));
                   ball.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
                   ball.AddComponent<SphereCollider>().SetRadius(1.5f);
               }});
    const float length = PathLength(ctx);
    // The ball's radius of 1.5 m plus the agent's 0.5 m gives a circle of 2 m to walk around: two
    // tangents of 4.58 m and an arc of about 1.65 m, 10.8 m in all. The lower bound excludes the
    // straight 10 m, the upper one a needlessly wide detour.
    EXPECT_GT(length, 10.3f);
    EXPECT_LT(length, 12.0f);
}

TEST(NavMeshSurface, SceneWithoutSurfaceHasNoNavigation) {
    test::SceneTestContext ctx;
    LoadScenes(ctx, {[](World& w) { Level(w); }, [](World& w) { w.CreateObject("Empty"); }});
    // The first scene must have a mesh, or the null after the second load would not show that it
    // was taken away.
    ASSERT_NE(ctx.Engine().FindSystem<NavigationSystem>()->Mesh(), nullptr);
    ctx.Engine().RequestSceneLoad(1);
    ctx.Step();
    EXPECT_EQ(ctx.Engine().FindSystem<NavigationSystem>()->Mesh(), nullptr);
    NavMeshAgent& agent = MakeAgent(ctx, "a", {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent.SetDestination({3.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.HasPath());
}

TEST(NavMeshSurface, RebakingReroutesAgentsToTheirDestinations) {
    test::SceneTestContext ctx;
    LoadScenes(ctx, {[](World& w) { Level(w); }});
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-5.0f, 0.0f, 0.0f});
    const glm::vec3 goal{5.0f, 0.0f, 0.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    ctx.Step();
    EXPECT_NEAR(agent.RemainingDistance(), 10.0f, 0.1f);

    SceneObject* level = ctx.World().FindByName("Level");
    // The new collider alone does not alter the mesh; the bake on the next line takes it in.
    Wall(ctx.World(), level);
    ASSERT_TRUE(level->GetComponent<NavMeshSurface>()->Bake());
    // One frame is enough for the agent to plan again on the new mesh, without another
    // SetDestination.
    ctx.Step();
    EXPECT_TRUE(agent.HasPath());
    // The way round is about 17 m, and the agent has already walked a little of it.
    EXPECT_GT(agent.RemainingDistance(), 13.0f);
    ASSERT_TRUE(StepUntilArrived(ctx, agent, 20.0f));
    EXPECT_LE(FlatDistance(PositionOf(agent), goal), NavMeshAgent::kArrivalEpsilon + 0.01f);
}

TEST(NavMeshSurface, KinematicBodyOnAnAgentFollowsIt) {
    test::SceneTestContext ctx;
    LoadScenes(ctx, {[](World& w) { Level(w); }});
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-5.0f, 0.0f, 0.0f});
    agent.Object().AddComponent<Rigidbody>().SetIsKinematic(true);
    SphereCollider& body = agent.Object().AddComponent<SphereCollider>();
    body.SetRadius(0.4f);
    body.SetCenter({0.0f, 0.5f, 0.0f});
    const glm::vec3 goal{5.0f, 0.0f, 3.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(StepUntilArrived(ctx, agent, 15.0f));
    ctx.Step(2);  // the physics steps after the move
    // Looks for the agent's own collider 0.5 m above the point, where its centre is. Comparing
    // pointers keeps other colliders from counting.
    auto near = [&](const glm::vec3& p) {
        const std::vector<Collider*> hits = Physics::OverlapSphere(p + glm::vec3(0.0f, 0.5f, 0.0f), 0.1f);
        return std::find(hits.begin(), hits.end(), &body) != hits.end();
    };
    EXPECT_TRUE(near(goal));
    // The collider has to be gone from the start as well: it moved along and was not merely found
    // at the goal.
    EXPECT_FALSE(near({-5.0f, 0.0f, 0.0f}));
}

TEST(NavMeshSurface, NothingWalkableLogsLeavesNoMeshAndStopsTheLevel) {
    test::SceneTestContext ctx;
    ctx.Log().Clear();
    // Stays as it is if the load does not throw, so the comparison below then fails with a
    // readable text.
    std::string error = "(loaded)";
    try {
        // A surface with no collider under it: there is nothing to bake, and the load has to fail
        // rather than go on without a mesh.
        LoadScenes(ctx, {[](World& w) { w.CreateObject("Level").AddComponent<NavMeshSurface>(); }});
    } catch (const DataError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "scene \"scene0\": the walkable mesh of \"Level\" could not be baked: no static geometry to bake");
    EXPECT_EQ(ctx.Engine().FindSystem<NavigationSystem>()->Mesh(), nullptr);
    EXPECT_TRUE(ctx.Log().Contains("bake failed"));
}

TEST(NavMeshSurface, ALevelSpreadWiderThanTheBuildSettingsAllowIsRefusedBeforeBaking) {
    test::SceneTestContext ctx;
    ctx.Log().Clear();
    NavMeshGeometry far = Arena(false);
    far.AddBox({1.0e6f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});  // a wall a thousand kilometres away
    NavMeshSurface& surface = BakeArena(ctx, far);
    // BakeArena drops the result of Bake, so the refusal is seen from the missing mesh and the
    // error text.
    EXPECT_EQ(ctx.Engine().FindSystem<NavigationSystem>()->Mesh(), nullptr);
    // The floor starts at x = -10 and the far wall ends at 1000000.5, hence 1000010.5 m; divided
    // by 0.15 and rounded up that is 6666737 cells. The height of 3.0 m runs from the floor's
    // underside at -1 to the wall's top at 2.
    EXPECT_EQ(surface.BakeError(),
              "the static geometry spans 1000010.5 x 3.0 x 20.0 m, 6666737 x 51 cells; the build settings allow at "
              "most 2048 cells across (cell size 0.15 m) and 8191 up (cell height 0.1 m)");
    // The same arena within the limit bakes.
    EXPECT_TRUE(surface.Bake(Arena(false)));
    // A bake that succeeds clears the error of the one before, so an empty text stands for the
    // latest result.
    EXPECT_TRUE(surface.BakeError().empty());
}

TEST(NavMeshSurface, NearestPointSearchesStayWithinTheMeshHoweverFarThePoint) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    const NavMesh* mesh = ctx.Engine().FindSystem<NavigationSystem>()->Mesh();
    ASSERT_NE(mesh, nullptr);
    // The range goes far beyond what float arithmetic handles easily: the square of 1e30 already
    // overflows to infinity.
    for (const float distance : {1.0e3f, 1.0e6f, 1.0e7f, 1.0e9f, 1.0e30f}) {
        SCOPED_TRACE(distance);
        // Preset to a point far from the expected one, so a call that reports success without
        // writing a result is caught.
        glm::vec3 out{-1.0f};
        ASSERT_TRUE(mesh->NearestPoint({distance, 0.0f, 3.0f}, out));
        // the walkable edge nearest the point: the floor's edge at x = 10, less the agent radius
        EXPECT_NEAR(out.x, 9.5f, 0.5f);
        EXPECT_NEAR(out.z, 3.0f, 0.6f);
        // Here the point lies on the floor and the huge values go into the second argument, which
        // must not make the search fail either.
        ASSERT_TRUE(mesh->NearestPoint({0.0f, 0.0f, 0.0f}, {distance, distance, distance}, out));
    }
    glm::vec3 out;
    // No nearest point exists for a coordinate that is not finite, so the call has to return
    // false, unlike for a large but finite one.
    EXPECT_FALSE(mesh->NearestPoint({std::nanf(""), 0.0f, 0.0f}, out));
    EXPECT_FALSE(mesh->NearestPoint({INFINITY, 0.0f, 0.0f}, out));
}

}  // namespace
