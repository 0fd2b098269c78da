/*
 * Runs NavMeshAgent through stepped scenes on a small baked arena and checks where it goes and
 * what it reports on the way. A test makes its own SceneTestContext, normally bakes the arena
 * before adding the agent, sends it off with SetDestination and then steps frames. A path may
 * still be pending right after the request, so path length is read after a step, and arrival means
 * that neither HasPath nor PathPending holds. Positions are compared mostly in the xz plane, with
 * height checked separately where it matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavigationTestScene.h"
#include "platform/core/Math.h"

using namespace platform;
using namespace navtest;

TEST(NavMeshAgent, PathAroundWallArrivesWithoutCrossingIt) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(true));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-5.0f, 0.0f, 0.0f});
    const glm::vec3 goal{5.0f, 0.0f, 0.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    ctx.Step();
    // The straight line is 10 m. Round the walkable corners at x = +-1, z = +-6.5 it is 7.63 + 2 +
    // 7.63, about 17.3 m, so a bound of 14 tells the two routes apart without fixing the exact
    // corner points.
    ASSERT_TRUE(agent.HasPath());
    // Around the wall's end, not through it.
    EXPECT_GT(agent.RemainingDistance(), 14.0f);

    // The cap of 1200 frames, 20 seconds, turns an agent that gets stuck into a failure instead of
    // an endless loop.
    bool arrived = false;
    for (int i = 0; i < 60 * 20 && !arrived; ++i) {
        ctx.Step();
        const glm::vec3 p = PositionOf(agent);
        // The wall's half sizes are grown by 0.45, slightly less than the agent's radius of 0.5,
        // which leaves 5 cm of tolerance. The agent counts as inside only when both |x| < 0.95 and
        // |z| < 6.45, so passing the wall's end at x = 0 is fine.
        ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.45f && std::abs(p.z) < 6.0f + 0.45f) << "inside the wall at frame " << i;
        // Both flags are needed: a request that is still pending need not show a path yet, and
        // would otherwise pass for an arrival.
        arrived = !agent.HasPath() && !agent.PathPending();
    }
    ASSERT_TRUE(arrived);
    const glm::vec3 p = PositionOf(agent);
    EXPECT_LE(FlatDistance(p, goal), NavMeshAgent::kArrivalEpsilon + 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.06f);  // stands on the floor
}

struct ArrivalCase {
    float stoppingDistance;
};
// The parameter is the stopping distance; the scene, the start and the goal are the same for each
// value.
class NavMeshAgentArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(NavMeshAgentArrival, StopsWithinStoppingDistanceAndDropsThePath) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-6.0f, 0.0f, 2.0f});
    agent.SetStoppingDistance(GetParam().stoppingDistance);
    const glm::vec3 goal{6.0f, 0.0f, -1.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    // No frame has run since the request, so either state is accepted here: the path may be ready
    // at once or still be waiting.
    EXPECT_TRUE(agent.PathPending() || agent.HasPath());
    ASSERT_TRUE(StepUntilArrived(ctx, agent, 15.0f));

    // A stopping distance of 0 falls back to kArrivalEpsilon, since a moving agent cannot be
    // expected to hit a point exactly.
    const float reach = std::max(GetParam().stoppingDistance, NavMeshAgent::kArrivalEpsilon);
    const glm::vec3 stop = PositionOf(agent);
    // Together with the lower bound below this makes a ring round the goal: for 2.5 the agent has
    // to stand between 2.2 and 2.51 m away.
    EXPECT_LE(FlatDistance(stop, goal), reach + 0.01f);
    // It stops where it comes within reach, not at the goal itself.
    EXPECT_GT(FlatDistance(stop, goal), reach - 0.3f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    // Exactly zero even when the agent stands 2.5 m short: the value describes the path still to
    // walk, and that was dropped on arrival.
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // The destination outlives the path, so it can still be read after arrival.
    EXPECT_NEAR(FlatDistance(agent.Destination(), goal), 0.0f, 0.01f);

    ctx.Step(30);  // stays put
    EXPECT_LT(glm::distance(PositionOf(agent), stop), 1e-4f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavMeshAgentArrival,
                         ::testing::Values(ArrivalCase{0.0f}, ArrivalCase{1.0f}, ArrivalCase{2.5f}));

TEST(NavMeshAgent, StopKeepsThePathAndResumeCarriesOn) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-6.0f, 0.0f, 0.0f});
    const glm::vec3 goal{6.0f, 0.0f, 0.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    ctx.Step(30);
    const glm::vec3 before = PositionOf(agent);
    // Makes sure the agent is really under way; the halt checked below would prove nothing for one
    // that had not started.
    ASSERT_GT(FlatDistance(before, {-6.0f, 0.0f, 0.0f}), 0.5f);

    agent.SetIsStopped(true);
    // Read before a step: stopping clears the velocity in the setter itself, not in the next
    // update.
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    ctx.Step();
    const glm::vec3 halted = PositionOf(agent);
    EXPECT_LT(glm::distance(halted, before), 1e-4f);  // halts at once
    // A creep too slow to show in one frame adds up over 60, so the position is compared again
    // after a full second.
    ctx.Step(60);
    EXPECT_LT(glm::distance(PositionOf(agent), halted), 1e-4f);
    EXPECT_TRUE(agent.IsStopped());
    EXPECT_TRUE(agent.HasPath());
    // Of the 12 m route more than 5 must remain, which shows that stopping kept the path and did
    // not count as an arrival.
    EXPECT_GT(agent.RemainingDistance(), 5.0f);

    agent.SetIsStopped(false);
    ctx.Step(10);
    // The agent sets off again without a second SetDestination, and 10 frames are enough to see it
    // move towards the goal.
    EXPECT_GT(PositionOf(agent).x, halted.x + 0.05f);
    ASSERT_TRUE(StepUntilArrived(ctx, agent, 10.0f));
    EXPECT_LE(FlatDistance(PositionOf(agent), goal), NavMeshAgent::kArrivalEpsilon + 0.01f);
}

TEST(NavMeshAgent, DisabledAgentIgnoresDestinationsAndReEnablingPlacesItOnTheMesh) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(true));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-5.0f, 0.0f, 0.0f});
    const glm::vec3 start = PositionOf(agent);
    agent.SetEnabled(false);
    // Emptied first so that the check below sees just what the refused call wrote. A disabled
    // agent refuses silently, whereas a missing mesh is logged.
    ctx.Log().Clear();
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 8.0f}));
    EXPECT_TRUE(ctx.Log().Lines().empty());
    ctx.Step(60);
    // Exact equality is meant: a disabled agent must not write to its transform at all, not even
    // to settle on the mesh.
    EXPECT_EQ(PositionOf(agent), start);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));

    // Off the mesh (inside the wall, above the floor): enabling puts it beside the wall.
    agent.GetTransform().SetPosition({0.2f, 1.0f, 0.0f});
    agent.SetEnabled(true);
    // No step lies between enabling and this read, so the placement has to happen inside
    // SetEnabled.
    const glm::vec3 placed = PositionOf(agent);
    EXPECT_GE(std::abs(placed.x), 0.5f + 0.45f);
    EXPECT_NEAR(placed.y, 0.0f, 0.06f);
    // The destination refused while disabled was not stored, so enabling does not set the agent
    // walking.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 8.0f}));
    EXPECT_TRUE(StepUntilArrived(ctx, agent, 15.0f));
}

TEST(NavMeshAgent, ZeroVelocityHaltsItInTheSameFrame) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    ctx.Step(40);
    // The agent has to be moving for the halt below to mean something.
    ASSERT_GT(glm::length(agent.Velocity()), 1.0f);

    const glm::vec3 before = PositionOf(agent);
    agent.SetVelocity(glm::vec3(0.0f));
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // The zero has to last through the next update, although the agent still has a path that would
    // speed it up.
    ctx.Step();
    EXPECT_LT(glm::distance(PositionOf(agent), before), 1e-4f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // It keeps its destination and picks up speed again.
    EXPECT_TRUE(agent.HasPath());
    // The halt is not a stop: with IsStopped untouched, the agent accelerates from rest and has to
    // gain more than 0.1 m in 20 frames.
    ctx.Step(20);
    EXPECT_GT(PositionOf(agent).x, before.x + 0.1f);
}

TEST(NavMeshAgent, SpeedChangeTakesEffectOnTheNextFrame) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-8.0f, 0.0f, 0.0f});
    // At 1000 m/s² a frame of 1/60 s can change the speed by about 16.7 m/s, so the step from 2 to
    // 5 m/s below fits into one frame and acceleration does not blur the result.
    agent.SetAcceleration(1000.0f);
    agent.SetSpeed(2.0f);
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    ctx.Step(30);
    EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 0.05f);

    agent.SetSpeed(5.0f);
    EXPECT_EQ(agent.Speed(), 5.0f);
    // The setter changes the limit at once but leaves the current velocity to the next update.
    EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 0.05f);
    const glm::vec3 before = PositionOf(agent);
    ctx.Step();
    EXPECT_NEAR(glm::length(agent.Velocity()), 5.0f, 0.05f);
    // One frame at 5 m/s is about 0.083 m. The position has to move by the new speed in that same
    // frame, not one frame later.
    EXPECT_NEAR(glm::distance(PositionOf(agent), before), 5.0f * ctx.Dt(), 0.01f);
}

TEST(NavMeshAgent, CrossingAgentsKeepApart) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& a = MakeAgent(ctx, "a", {-6.0f, 0.0f, 0.0f}, 0.5f);
    // The lanes are 0.1 m apart while the radii add up to 1.1 m, so the agents must swerve to pass
    // each other.
    NavMeshAgent& b = MakeAgent(ctx, "b", {6.0f, 0.0f, 0.1f}, 0.6f);
    ASSERT_TRUE(a.SetDestination({6.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(b.SetDestination({-6.0f, 0.0f, 0.1f}));
    // Starts far above any distance in the arena, so the first frame replaces it.
    float closest = 1e9f;
    for (int i = 0; i < 60 * 15; ++i) {
        ctx.Step();
        closest = std::min(closest, FlatDistance(PositionOf(a), PositionOf(b)));
        // Both have to be done before the loop ends. If one is still walking after 15 seconds the
        // loop runs out and the distance checks below fail.
        if (!a.HasPath() && !b.HasPath() && !a.PathPending() && !b.PathPending()) break;
    }
    // The radii sum to 1.1 m; 0.1 m of overlap is tolerated, so the centres may come no closer
    // than 1.0 m.
    EXPECT_GE(closest, 0.5f + 0.6f - 0.1f);
    EXPECT_LE(FlatDistance(PositionOf(a), {6.0f, 0.0f, 0.0f}), 0.1f);
    EXPECT_LE(FlatDistance(PositionOf(b), {-6.0f, 0.0f, 0.1f}), 0.1f);
}

TEST(NavMeshAgent, AStandingAgentIsWalkedAroundAndStaysPut) {
    // One that arrived and one stopped on its way: both only stand, and one walking
    // through their spot goes around them.
    for (const bool stopped : {false, true}) {
        test::SceneTestContext ctx;
        BakeArena(ctx, Arena(false));
        NavMeshAgent& standing = MakeAgent(ctx, "standing", {-1.0f, 0.0f, 0.0f}, 0.5f);
        // The agent to be stopped gets a goal 9 m off, so it is still on its way after 20 frames;
        // the other gets one 1 m off and arrives.
        ASSERT_TRUE(standing.SetDestination(stopped ? glm::vec3{8.0f, 0.0f, 0.0f} : glm::vec3{0.0f, 0.0f, 0.0f}));
        if (stopped) {
            ctx.Step(20);
            standing.SetIsStopped(true);
            ctx.Step(30);
        } else {
            ASSERT_TRUE(StepUntilArrived(ctx, standing, 5.0f));
        }
        const glm::vec3 spot = PositionOf(standing);
        // Added once the first agent stands, 5 m before its spot and with a goal 7 m beyond it, so
        // the straight route leads right through the standing agent.
        NavMeshAgent& walker = MakeAgent(ctx, "walker", {spot.x - 5.0f, 0.0f, 0.0f}, 0.5f);
        const glm::vec3 goal{spot.x + 7.0f, 0.0f, 0.0f};
        ASSERT_TRUE(walker.SetDestination(goal));
        float closest = 1e9f;
        bool arrived = false;
        for (int i = 0; i < 60 * 10 && !arrived; ++i) {
            ctx.Step();
            closest = std::min(closest, FlatDistance(PositionOf(walker), PositionOf(standing)));
            arrived = !walker.HasPath() && !walker.PathPending();
        }
        ASSERT_TRUE(arrived) << "stopped " << stopped;
        EXPECT_GE(closest, 0.5f + 0.5f - 0.1f) << "stopped " << stopped;
        EXPECT_LE(FlatDistance(PositionOf(walker), goal), NavMeshAgent::kArrivalEpsilon + 0.01f) << "stopped " << stopped;
        // A nudge of less than 1 m is allowed while the walker passes; what must not happen is
        // that the agent is carried along or walks off.
        EXPECT_LT(FlatDistance(PositionOf(standing), spot), 1.0f) << "stopped " << stopped;
        // The spot is sampled anew, as the agent may have been nudged. From here on it has to rest
        // completely, with the walker gone by.
        const glm::vec3 after = PositionOf(standing);
        ctx.Step(30);
        EXPECT_LT(glm::distance(PositionOf(standing), after), 1e-4f) << "stopped " << stopped;
        EXPECT_EQ(standing.Velocity(), glm::vec3(0.0f)) << "stopped " << stopped;
    }
}

TEST(NavMeshAgent, StandingAgentsPutOnTopOfEachOtherMoveApart) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& first = MakeAgent(ctx, "first", {0.0f, 0.0f, 0.0f}, 0.5f);
    ctx.Step(30);  // long settled where it stands
    const glm::vec3 spot = PositionOf(first);
    // With centres 0.3 m apart and radii adding up to 1.0 m, the overlap is 0.7 m, so an even
    // share is 0.35 m each.
    NavMeshAgent& second = MakeAgent(ctx, "second", spot + glm::vec3(0.3f, 0.0f, 0.0f), 0.5f);
    ctx.Step(60);
    // Both give way, each about half of the overlap.
    EXPECT_GE(FlatDistance(PositionOf(first), PositionOf(second)), 0.5f + 0.5f - 0.05f);
    EXPECT_GT(FlatDistance(PositionOf(first), spot), 0.2f);
    // The second agent stands on the +x side, so the first has to give way towards -x.
    EXPECT_LT(PositionOf(first).x, spot.x);
    const glm::vec3 a = PositionOf(first), b = PositionOf(second);
    ctx.Step(30);  // and then both stay put
    EXPECT_LT(glm::distance(PositionOf(first), a), 1e-4f);
    EXPECT_LT(glm::distance(PositionOf(second), b), 1e-4f);
}

TEST(NavMeshAgent, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    test::SceneTestContext ctx;
    NavMeshGeometry g = Arena(false);
    g.AddBox({4.0f, 0.5f, 4.0f}, {3.0f, 1.0f, 3.0f});  // a crate with a walkable top
    BakeArena(ctx, g);
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-5.0f, 0.0f, -5.0f});

    struct Case {
        glm::vec3 target;
        glm::vec3 anchor;  // the agent ends between minDistance and maxDistance from it
        float minDistance, maxDistance;
    };
    // Beyond the floor's edge (at x = 10, kept an agent radius plus a cell away), and on
    // top of the crate (its sides are 1.5 m from its centre).
    const std::vector<Case> cases = {
        {{30.0f, 0.0f, 0.0f}, {9.3f, 0.0f, 0.0f}, 0.0f, 0.25f},
        {{4.0f, 1.0f, 4.0f}, {4.0f, 0.0f, 4.0f}, 1.5f + 0.45f, 1.5f + 0.8f},
    };
    // One agent runs the cases in turn, so the second starts from the floor's edge where the first
    // ended. That also shows that an unreachable goal leaves it able to take a new one.
    for (const Case& c : cases) {
        ASSERT_TRUE(agent.SetDestination(c.target));
        // Kept in a variable so that the position is read before the assertion and can go into its
        // message.
        const bool arrived = StepUntilArrived(ctx, agent, 20.0f);
        const glm::vec3 p = PositionOf(agent);
        ASSERT_TRUE(arrived) << p.x << " " << p.z << " remaining " << agent.RemainingDistance();
        // For the crate this is a ring of 1.95 to 2.3 m round its centre: beside it and outside
        // its sides, but as near as the agent's radius lets it come.
        EXPECT_GE(FlatDistance(p, c.anchor), c.minDistance) << p.x << " " << p.z;
        EXPECT_LE(FlatDistance(p, c.anchor), c.maxDistance) << p.x << " " << p.z;
        EXPECT_NEAR(p.y, 0.0f, 0.06f);  // never climbs onto the crate
        // Destination() reports the reachable point the agent was led to, not the target passed
        // in: for x = 30 it has to lie near 9.3.
        EXPECT_LE(FlatDistance(p, agent.Destination()), NavMeshAgent::kArrivalEpsilon + 0.01f);
    }
}

TEST(NavMeshAgent, TurnsTowardsItsMotionAtItsAngularSpeed) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-6.0f, 0.0f, 0.0f});
    agent.GetTransform().SetRotation(LookRotation({-1.0f, 0.0f, 0.0f}));  // facing away
    agent.SetAngularSpeed(90.0f);
    // With this acceleration the velocity points at the goal from the start, so the turn is
    // limited by the angular speed alone.
    agent.SetAcceleration(1000.0f);
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    ctx.Step(30);  // half a second: a quarter turn
    const glm::vec3 f = agent.GetTransform().Forward();
    // 90 degrees per second for half a second turns it by 45 degrees, which leaves 135 of the 180
    // between its facing and its motion.
    EXPECT_NEAR(AngleDegrees(f, {1.0f, 0.0f, 0.0f}), 180.0f - 45.0f, 2.0f);
    // The other 1.5 seconds cover the remaining 135 degrees. It has to end on the direction of
    // motion without swinging past it.
    ctx.Step(90);
    EXPECT_LT(AngleDegrees(agent.GetTransform().Forward(), {1.0f, 0.0f, 0.0f}), 1.0f);
}

TEST(NavMeshAgent, MovingTheTransformTeleportsAndKeepsTheDestination) {
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-6.0f, 0.0f, 0.0f});
    const glm::vec3 goal{6.0f, 0.0f, 0.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    ctx.Step(10);
    agent.GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    // The move is written to the transform alone; the agent picks it up in this step, which may
    // also carry it a frame further, hence the 0.2 m.
    ctx.Step();
    EXPECT_LT(FlatDistance(PositionOf(agent), {0.0f, 0.0f, 7.0f}), 0.2f);
    ASSERT_TRUE(StepUntilArrived(ctx, agent, 10.0f));
    EXPECT_LE(FlatDistance(PositionOf(agent), goal), NavMeshAgent::kArrivalEpsilon + 0.01f);
}

TEST(NavMeshAgent, ShortTeleportsOnTheWayKeepTheDestination) {
    struct Case {
        const char* what;
        glm::vec3 offset;   // from where the agent is
        float landsWithin;  // of the point it was sent to
    };
    // On open floor it lands exactly; sent into the wall, at the wall's walkable edge.
    const std::vector<Case> cases = {
        {"open floor", {0.0f, 0.0f, 0.6f}, 0.01f},
        {"into the wall", {0.9f, 0.0f, 0.0f}, 0.6f},
    };
    // A new scene for each case, as the offset is applied to an agent that has just set off from
    // the same place.
    for (const Case& c : cases) {
        test::SceneTestContext ctx;
        BakeArena(ctx, Arena(true));
        // The wall's walkable edge is at x = -1, half a metre away. The offset of 0.9 therefore
        // ends near x = -0.6, where the agent cannot stand.
        NavMeshAgent& agent = MakeAgent(ctx, "a", {-1.5f, 0.0f, 0.0f});
        const glm::vec3 goal{3.0f, 0.0f, 0.0f};
        ASSERT_TRUE(agent.SetDestination(goal));
        ctx.Step(5);
        const glm::vec3 to = PositionOf(agent) + c.offset;
        agent.GetTransform().SetPosition(to);
        ctx.Step();
        // The second term allows for walking in the same step: 5 m/s over one frame is about 0.083
        // m.
        EXPECT_LE(FlatDistance(PositionOf(agent), to), c.landsWithin + 5.0f * ctx.Dt()) << c.what;
        EXPECT_TRUE(agent.HasPath() || agent.PathPending()) << c.what;
        // The way on goes round the wall's nearer end (its walkable corners at x = +-1,
        // z = +-6.5), with no detour back through where the agent was.
        const glm::vec3 at = PositionOf(agent);
        // The ends are equally far from z = 0, so the side is taken from where the agent landed
        // and not fixed in advance.
        const float endZ = at.z >= 0.0f ? 6.5f : -6.5f;
        // The shortest way in three legs: to the near corner, 2 m across the wall's end, then to
        // the goal. From (-1.5, 0.6) that is 5.92 + 2 + 6.80, about 14.7 m, so up to 15.0 m
        // passes.
        const float around = glm::distance(glm::vec2(at.x, at.z), glm::vec2(-1.0f, endZ)) + 2.0f +
                             glm::distance(glm::vec2(1.0f, endZ), glm::vec2(goal.x, goal.z));
        EXPECT_LT(agent.RemainingDistance(), around + 0.3f) << c.what;
        bool arrived = false;
        for (int i = 0; i < 60 * 20 && !arrived; ++i) {
            ctx.Step();
            const glm::vec3 p = PositionOf(agent);
            ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.45f && std::abs(p.z) < 6.0f + 0.45f) << c.what << " frame " << i;
            arrived = !agent.HasPath() && !agent.PathPending();
        }
        ASSERT_TRUE(arrived) << c.what;
        EXPECT_LE(FlatDistance(PositionOf(agent), goal), NavMeshAgent::kArrivalEpsilon + 0.01f) << c.what;
    }
}

TEST(NavMeshAgent, PutBackEveryFrameItStillPointsAlongItsPath) {
    // An agent used as a guide: each frame it is put where a follower stands, and the
    // follower walks the way the guide set off. The follower gets around the wall.
    test::SceneTestContext ctx;
    BakeArena(ctx, Arena(true));
    NavMeshAgent& guide = MakeAgent(ctx, "guide", {-3.0f, 0.0f, 1.0f});
    glm::vec3 follower{-3.0f, 0.0f, 1.0f};
    const glm::vec3 goal{3.0f, 0.0f, 0.0f};
    ASSERT_TRUE(guide.SetDestination(goal));
    constexpr float kSpeed = 3.0f;
    bool reached = false;
    for (int i = 0; i < 60 * 20 && !reached; ++i) {
        ctx.Step();
        const glm::vec3 v = guide.Velocity();
        const glm::vec3 flat{v.x, 0.0f, v.z};
        // The guide's velocity gives just the direction; the follower has its own speed. The
        // length test avoids normalising a zero vector, which would give NaN, and the minimum
        // keeps the last step from overshooting the goal.
        if (glm::length(flat) > 1e-3f) follower += glm::normalize(flat) * std::min(kSpeed * ctx.Dt(), FlatDistance(follower, goal));
        // The margin is 0.3 and not 0.45, because the follower walks freely along the given
        // direction and is not held on the mesh.
        ASSERT_FALSE(std::abs(follower.x) < 0.5f + 0.3f && std::abs(follower.z) < 6.0f + 0.3f) << "frame " << i;
        // Written after the follower has moved, so the next step starts the guide from the
        // follower's new place, overriding its own movement.
        guide.GetTransform().SetPosition(follower);
        // A guide that drops its path ends the loop too, so the distance is checked again
        // afterwards.
        reached = FlatDistance(follower, goal) < 0.2f || (!guide.HasPath() && !guide.PathPending());
    }
    EXPECT_TRUE(reached);
    EXPECT_LE(FlatDistance(follower, goal), 0.3f);
}

TEST(NavMeshAgent, WithoutASurfaceThereIsNoPath) {
    test::SceneTestContext ctx;
    NavMeshAgent& agent = MakeAgent(ctx, "a", {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    // Repeated on purpose: both calls are refused, but the message below may appear once only.
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ctx.Log().Count("no walkable mesh"), 1);
    ctx.Step(30);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(PositionOf(agent), glm::vec3(0.0f));
}

TEST(NavMeshAgent, SurfaceGoneLeavesAgentsWithoutPath) {
    test::SceneTestContext ctx;
    NavMeshSurface& surface = BakeArena(ctx, Arena(false));
    NavMeshAgent& agent = MakeAgent(ctx, "a", {-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    ctx.Step(10);
    ctx.World().Destroy(surface.Object());
    ctx.Step();
    // Taken after the step that notices the missing mesh, so movement within that step does not
    // count; from here on the position has to stay exactly the same.
    const glm::vec3 p = PositionOf(agent);
    EXPECT_FALSE(agent.HasPath());
    // The agent itself is still alive and enabled, but has no mesh to plan on, so new requests are
    // refused as well.
    EXPECT_FALSE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    ctx.Step(10);
    EXPECT_EQ(PositionOf(agent), p);
}
