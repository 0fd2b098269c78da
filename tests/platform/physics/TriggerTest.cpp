/*
 * Checks which enter, stay and exit messages trigger colliders send, and when. Scenes put a Probe
 * on the objects of interest, scripts move or switch things between steps, and the lines collected
 * in Heard() are compared with the expected ones. A line holds the step number, the listener, the
 * event and the other object, so the number of steps and the moment of each change decide what is
 * expected. One table runs scripts on a shared zone and ball, another brings shapes up to a zone
 * at measured gaps, and single tests cover queries, child triggers and sleeping bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsScene.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;

namespace {

constexpr int kFalling = 8;

ProjectSettings LayeredSettings() {
    ProjectSettings s;
    s.fixedTimeStep = kStep;
    s.layers[kFalling] = "Falling";
    s.collides[0][kFalling] = s.collides[kFalling][0] = false;
    return s;
}

/// A static trigger "Zone" (2 m box at the origin) and a kinematic ball "Ball" outside it.
struct TriggerScene {
    // Must stay the first member: the others are built from it in the order they are declared, and
    // it is destroyed last.
    PhysicsContext ctx{LayeredSettings()};
    SceneObject& zone = ctx.Object("Zone", {0, 0, 0});
    BoxCollider& zoneBox = ctx.Box(zone, {2, 2, 2}, true);
    SceneObject& ball = ctx.Object("Ball", {-5, 0, 0});
    Rigidbody& ballBody = ctx.Body(ball, 1.0f, true);
    SphereCollider& ballSphere = ctx.Sphere(ball, 0.5f);
    TriggerScene() {
        zone.AddComponent<Probe>();
        ball.AddComponent<Probe>();
    }
    // Changes the transform only; the overlap is judged at the next step.
    void MoveBall(float x) { ball.GetTransform().SetPosition({x, 0, 0}); }
};

struct TriggerCase {
    const char* name;
    std::function<void(TriggerScene&)> script;
    // Compared whole and in order, the zone's line before the ball's for each event.
    std::vector<std::string> expected;
};

const TriggerCase kTriggerCases[] = {
    {"EnterStayExit",
     [](TriggerScene& s) {
         // Step 1 finds the ball outside and says nothing. It enters at step 2, stays at 3 and
         // leaves at 4; step 5 is silent, so an exit comes once.
         s.ctx.Steps(1);
         s.MoveBall(0);
         s.ctx.Steps(2);
         s.MoveBall(5);
         s.ctx.Steps(2);
     },
     {"2 Zone enter Ball", "2 Ball enter Zone", "3 Zone stay Ball", "3 Ball stay Zone", "4 Zone exit Ball",
      "4 Ball exit Zone"}},
    {"DisablingDropsThePairSilentlyAndReEnablingEntersAgain",
     [](TriggerScene& s) {
         s.MoveBall(0);
         s.ctx.Steps(1);
         // Off for steps 2 and 3 without an exit. The pair is forgotten, so step 4 brings an enter
         // and not a stay.
         s.zoneBox.SetEnabled(false);
         s.ctx.Steps(2);
         s.zoneBox.SetEnabled(true);
         s.ctx.Steps(1);
     },
     {"1 Zone enter Ball", "1 Ball enter Zone", "4 Zone enter Ball", "4 Ball enter Zone"}},
    {"DisableAndEnableBetweenTwoStepsStillEntersAgain",
     [](TriggerScene& s) {
         s.MoveBall(0);
         s.ctx.Steps(1);
         // No step sees the zone switched off, yet the pair must start anew: step 2 says enter
         // where an untouched pair would say stay.
         s.zoneBox.SetEnabled(false);
         s.zoneBox.SetEnabled(true);
         s.ctx.Steps(1);
     },
     {"1 Zone enter Ball", "1 Ball enter Zone", "2 Zone enter Ball", "2 Ball enter Zone"}},
    {"WhatEntersWhileSwitchedOffEntersWhenSwitchedOn",
     [](TriggerScene& s) {
         s.zoneBox.SetEnabled(false);
         s.ctx.Steps(1);
         // Comes in while the zone is off, so steps 2 and 3 are silent and the enter waits for
         // step 4.
         s.MoveBall(0);
         s.ctx.Steps(2);
         s.zoneBox.SetEnabled(true);
         s.ctx.Steps(1);
         s.MoveBall(5);
         s.ctx.Steps(1);
     },
     {"4 Zone enter Ball", "4 Ball enter Zone", "5 Zone exit Ball", "5 Ball exit Zone"}},
    {"SwitchedOffWhileTheOtherLeavesSendsNothing",
     [](TriggerScene& s) {
         s.MoveBall(0);
         s.ctx.Steps(1);
         s.zoneBox.SetEnabled(false);
         // The ball leaves while the zone is off. Switched on again, the zone must not send a late
         // exit for it.
         s.MoveBall(5);
         s.ctx.Steps(1);
         s.zoneBox.SetEnabled(true);
         s.ctx.Steps(1);
     },
     {"1 Zone enter Ball", "1 Ball enter Zone"}},
    {"DeactivatingTheOtherObjectSendsNoExit",
     [](TriggerScene& s) {
         s.MoveBall(0);
         s.ctx.Steps(1);
         s.ball.SetActive(false);
         s.ctx.Steps(1);
         s.ball.SetActive(true);
         s.ctx.Steps(1);
     },
     {"1 Zone enter Ball", "1 Ball enter Zone", "3 Zone enter Ball", "3 Ball enter Zone"}},
    {"DestroyingTheOtherObjectSendsNoExit",
     [](TriggerScene& s) {
         s.MoveBall(0);
         s.ctx.Steps(1);
         // The ball is not to be touched after this; the script only steps on.
         s.ctx.World().Destroy(s.ball);
         s.ctx.Steps(2);
     },
     {"1 Zone enter Ball", "1 Ball enter Zone"}},
    {"LayersThatDoNotCollideNeverMeet",
     [](TriggerScene& s) {
         s.ball.SetLayer(kFalling);
         s.MoveBall(0);
         s.ctx.Steps(2);
     },
     {}},
    {"ChangingLayerWhileInsideEndsThePair",
     [](TriggerScene& s) {
         s.MoveBall(0);
         s.ctx.Steps(1);
         // Unlike switching off, a change of layer ends the pair with an exit, here at step 2;
         // going back to layer 0 enters again at step 3.
         s.ball.SetLayer(kFalling);
         s.ctx.Steps(1);
         s.ball.SetLayer(0);
         s.ctx.Steps(1);
     },
     {"1 Zone enter Ball", "1 Ball enter Zone", "2 Zone exit Ball", "2 Ball exit Zone", "3 Zone enter Ball",
      "3 Ball enter Zone"}},
    {"IgnoredPairIsSilentUntilRestored",
     [](TriggerScene& s) {
         Physics::IgnoreCollision(s.zoneBox, s.ballSphere);
         s.MoveBall(0);
         s.ctx.Steps(2);
         // The last argument false lifts the ignore. The ball has been inside since step 1, so the
         // first step after this, the third, reports the enter.
         Physics::IgnoreCollision(s.zoneBox, s.ballSphere, false);
         s.ctx.Steps(1);
     },
     {"3 Zone enter Ball", "3 Ball enter Zone"}},
    {"TwoTriggersNeverReport",
     [](TriggerScene& s) {
         s.ballSphere.SetIsTrigger(true);
         s.MoveBall(0);
         s.ctx.Steps(2);
     },
     {}},
    {"TouchingTheBoundingBoxOnlyIsNoOverlap",
     [](TriggerScene& s) {
         // A thin bar turned 45 degrees: its bounding box covers the ball, the bar does not.
         s.zoneBox.SetSize({4, 0.2f, 0.2f});
         s.zone.GetTransform().SetRotation(EulerDegrees({0, 45, 0}));
         // The bar's bounding box reaches about (2 + 0.1) * 0.707 = 1.48 along x and z, so it
         // covers this point, but the bar runs along the other diagonal, about 1.56 m away. The
         // second place, (0.3, 0, -0.3), lies on the bar.
         s.ball.GetTransform().SetPosition({1.1f, 0, 1.1f});
         s.ballSphere.SetRadius(0.2f);
         s.ctx.Steps(2);
         s.ball.GetTransform().SetPosition({0.3f, 0, -0.3f});
         s.ctx.Steps(1);
     },
     {"3 Zone enter Ball", "3 Ball enter Zone"}},
    {"StaticColliderInAStaticTriggerIsNotReported",
     [](TriggerScene& s) {
         // Removes only the body; the ball keeps its collider, and the script may still move it.
         s.ctx.World().Destroy(s.ballBody);
         s.ctx.Steps(1);  // the ball is static from now on
         s.MoveBall(0);
         s.ctx.Steps(2);
     },
     {}},
};

class TriggerStateMachine : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerStateMachine, Messages) {
    TriggerScene scene;
    GetParam().script(scene);
    EXPECT_EQ(Heard(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerStateMachine, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, ASwitchedOffTriggerIsFoundByNoQueryUntilSwitchedOnAgain) {
    TriggerScene s;
    s.ctx.Steps(1);
    auto found = [&] {
        // A small sphere at the origin, deep inside the zone and far from the ball at x -5.
        const std::vector<Collider*> hits = Physics::OverlapSphere({0, 0, 0}, 0.1f);
        return std::find(hits.begin(), hits.end(), &s.zoneBox) != hits.end();
    };
    EXPECT_TRUE(found());
    s.zoneBox.SetEnabled(false);
    s.ctx.Steps(1);
    EXPECT_FALSE(found());
    s.zone.GetTransform().SetPosition({10, 0, 0});  // moved while off: found where it is now
    s.zoneBox.SetEnabled(true);
    s.ctx.Steps(1);
    // The zone now spans x 9 to 11, so finding it here would mean its old place was kept.
    EXPECT_FALSE(found());
    const std::vector<Collider*> there = Physics::OverlapSphere({10, 0, 0}, 0.1f);
    EXPECT_NE(std::find(there.begin(), there.end(), &s.zoneBox), there.end());
}

TEST(Triggers, ChildTriggerOfABodyFollowsItAndIgnoresItsOwnBody) {
    PhysicsContext ctx;
    SceneObject& wall = ctx.Object("Wall", {3, 0, 0});
    ctx.Box(wall, {1, 4, 4});
    wall.AddComponent<Probe>();
    SceneObject& cart = ctx.Object("Cart", {0, 0, 0});
    Rigidbody& body = ctx.Body(cart);
    body.SetUseGravity(false);
    ctx.Box(cart, {1, 1, 1});
    SceneObject& area = ctx.Object("Area", {1, 0, 0}, &cart);
    ctx.Box(area, {1, 1, 1}, true);
    area.AddComponent<Probe>();
    ctx.Steps(1);
    // The area begins at x 0.5, just where the cart's own box ends, so the two touch and silence
    // here is not a matter of distance.
    EXPECT_TRUE(Heard().empty()) << "a trigger under a body does not see that body";
    body.SetVelocity({5, 0, 0});
    ctx.Steps(14);  // the area reaches the wall after 10 steps, the cart itself after 20
    ASSERT_FALSE(Heard().empty());
    // The step number is cut off, so the test fixes who is met first and not at which step.
    EXPECT_EQ(Heard().front().substr(Heard().front().find(' ') + 1), "Area enter Wall");
    EXPECT_NEAR(area.GetTransform().Position().x - cart.GetTransform().Position().x, 1.0f, 1e-4f);
}

TEST(Triggers, DynamicBodyRestingInsideAStaticTriggerStaysInside) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& zone = ctx.Object("Zone", {0, 0.5f, 0});
    ctx.Box(zone, {3, 1, 3}, true);
    zone.AddComponent<Probe>();
    SceneObject& crate = ctx.Object("Crate", {0, 2, 0});
    ctx.Body(crate);
    ctx.Box(crate, {0.4f, 0.4f, 0.4f});
    // The zone fills y 0 to 1 and the resting crate is centred near 0.2, so it comes to rest well
    // inside.
    ctx.Steps(300);  // lands and falls asleep
    ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
    int enters = 0, exits = 0;
    // Searched as text, since the landing step is not fixed. Each match adds 1.
    for (const auto& l : Heard()) {
        enters += l.find("Zone enter Crate") != std::string::npos;
        exits += l.find("Zone exit Crate") != std::string::npos;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    // Only the zone carries a Probe, so the last line is its own: the stays must go on while the
    // crate sleeps.
    EXPECT_NE(Heard().back().find("Zone stay Crate"), std::string::npos);
}

}  // namespace

namespace {

/// A kinematic shape stepped towards the 2 m trigger box "Zone" at the origin along x; each
/// stop names the gap between the two (as boxes with sharp corners) and what is heard then.
struct ApproachCase {
    const char* name;
    bool capsule;         // a capsule (radius 0.4, 2 m tall) instead of a 1 m box
    glm::vec3 turn;       // Euler degrees of the moving shape
    float reach;          // the capsule's from its centre to its end facing the zone, along x
    // Taken in order, each starting from the state the last one left. That is why a gap of 0.01
    // can expect a stay: the pair was already in.
    std::vector<std::pair<float, std::vector<std::string>>> stops;
};

// A box's margin rounds its edges and corners a little (4 cm for these sizes): an edge met
// head on (the box turned 45 degrees) is 1.7 cm further than its sharp outline. Inside
// 2 cm a pair that was in stays in; it enters only once the shapes really overlap.
const ApproachCase kApproachCases[] = {
    {"BoxFaceOn", false, {0, 0, 0}, 0.0f,
     {{0.05f, {}},
      {-0.01f, {"Zone enter Ball", "Ball enter Zone"}},
      {0.01f, {"Zone stay Ball", "Ball stay Zone"}},
      {-1.5f, {"Zone stay Ball", "Ball stay Zone"}},  // deep inside
      {0.05f, {"Zone exit Ball", "Ball exit Zone"}}}},
    {"BoxEdgeOn", false, {0, 45, 0}, 0.0f,
     {{0.06f, {}},
      {0.0f, {}},  // the sharp outlines touch; the rounded edge is still 1.7 cm away
      {-0.03f, {"Zone enter Ball", "Ball enter Zone"}},
      {0.0f, {"Zone stay Ball", "Ball stay Zone"}},
      {0.06f, {"Zone exit Ball", "Ball exit Zone"}}}},
    {"BoxCornerOn", false, {0, 45, 35.26439f}, 0.0f,
     {{0.08f, {}},
      {-0.06f, {"Zone enter Ball", "Ball enter Zone"}},
      {-1.0f, {"Zone stay Ball", "Ball stay Zone"}},
      {0.08f, {"Zone exit Ball", "Ball exit Zone"}}}},
    {"CapsuleLyingAlongX", true, {0, 0, 90}, 1.0f,
     {{0.05f, {}},
      {-0.01f, {"Zone enter Ball", "Ball enter Zone"}},
      {0.01f, {"Zone stay Ball", "Ball stay Zone"}},
      {0.05f, {"Zone exit Ball", "Ball exit Zone"}}}},
};

class TriggerApproach : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(TriggerApproach, EntersOnOverlapStaysWithinTwoCentimetresExitsBeyond) {
    const ApproachCase& c = GetParam();
    PhysicsContext ctx;
    SceneObject& zone = ctx.Object("Zone", {0, 0, 0});
    ctx.Box(zone, {2, 2, 2}, true);
    zone.AddComponent<Probe>();
    SceneObject& ball = ctx.Object("Ball", {5, 0, 0});
    ball.GetTransform().SetRotation(EulerDegrees(c.turn));
    ctx.Body(ball, 1.0f, true);
    if (c.capsule) {
        auto& capsule = ball.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(2.0f);
    } else {
        ctx.Box(ball, {1, 1, 1});
    }
    ball.AddComponent<Probe>();
    float reach = c.reach;
    // The furthest of the eight corners, measured from the centre: 0.5 for a box face on, about
    // 0.707 for one turned 45 degrees.
    if (!c.capsule) {  // the turned box's corner furthest along -x
        reach = 0.0f;
        for (int k = 0; k < 8; ++k) {
            // The three low bits of k choose the sign on x, y and z.
            const glm::vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
            reach = std::max(reach, -(ball.GetTransform().Rotation() * corner).x);
        }
    }
    ctx.Steps(1);
    for (const auto& [gap, heard] : c.stops) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        // The zone's face is at x 1. For the box face on, a gap of -0.01 puts the centre at 1.49
        // and its face at 0.99; a gap of -1.5 puts it right at the origin.
        ball.GetTransform().SetPosition({1.0f + reach + gap, 0, 0});
        // Emptied at each stop, so only the messages of the one step that follows are compared.
        Heard().clear();
        ctx.Steps(1);
        std::vector<std::string> what;
        for (const std::string& line : Heard()) what.push_back(line.substr(line.find(' ') + 1));
        EXPECT_EQ(what, heard);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerApproach, ::testing::ValuesIn(kApproachCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
