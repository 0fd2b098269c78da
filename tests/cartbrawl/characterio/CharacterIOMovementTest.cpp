/*
 * Tests how a character's mover and its pointer input turn drags into facing and velocity, on a
 * body that nothing else pushes. MakeRunner builds the character and steps once, then a test
 * scripts presses, moves and releases and steps frame by frame. A drag turns the child model, the
 * model's facing sets the direction of the motion, and a release starts a braking that fades the
 * velocity out. The expected values follow from the fixed frame time, so changing it or the step
 * counts shifts the results. Locking, forced stops, tap thresholds and speed modifiers are checked
 * on the same setup.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneTestContext.h"

namespace {

using com::zarvo::characterio::CharacterIOInput;
using com::zarvo::characterio::CharacterIOMovement;

constexpr float kDt = 0.02f;  // one physics step per frame

/// A floating runner (no gravity, no floor), so only the mover changes its velocity.
struct Runner {
    // These pointers are borrowed from the world of the test context, so a Runner must not be used
    // after that context is gone.
    platform::SceneObject* object = nullptr;
    // The child that the mover turns. The body's own rotation is frozen, so tests read the facing
    // from here and not from the parent object.
    platform::SceneObject* model = nullptr;
    platform::Rigidbody* body = nullptr;
    CharacterIOMovement* movement = nullptr;
    CharacterIOInput* input = nullptr;
};

// The fields are filled in between BeginBatch and EndBatch so that the components start with them
// already set; the mover, for one, copies its top speed from m_Speed. The closing step lets
// everything start before the test acts. A tap threshold of 0 makes a press steer right away.
Runner MakeRunner(test::SceneTestContext& ctx, float speed, float rotationSpeed, float tapThreshold = 0.0f) {
    Runner r;
    platform::World& world = ctx.World();
    world.BeginBatch();
    r.object = &world.CreateObject("Player");
    r.object->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    r.model = &world.CreateObject("Model", r.object);
    r.body = &r.object->AddComponent<platform::Rigidbody>();
    r.body->m_UseGravity = false;
    r.body->m_Constraints = platform::RigidbodyConstraints::FreezeRotation;
    r.object->AddComponent<platform::CapsuleCollider>();
    r.movement = &r.object->AddComponent<CharacterIOMovement>();
    r.movement->m_Speed = speed;
    r.movement->m_RotationSpeed = rotationSpeed;
    r.movement->m_Model = r.model;
    r.input = &r.object->AddComponent<CharacterIOInput>();
    r.input->m_TapThreshold = tapThreshold;
    world.EndBatch();
    ctx.Step(1);
    return r;
}

platform::ScriptedPointer& Pointer(test::SceneTestContext& ctx) {
    return ctx.Engine().FindSystem<platform::InputSystem>()->Scripted();
}

glm::vec3 Horizontal(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

struct DragCase {
    const char* name;
    glm::vec2 drag;       // screen pixels from the anchor
    glm::vec3 expected;   // world facing the model ends with
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

// Down is the longest turn, half a circle. At 6 radians a second it takes about 0.52 s, or 27
// frames, so 60 frames are enough for each direction in the table, including the motion that
// follows the facing.
TEST_P(DragTest, RunsAtItsSpeedAlongTheTurnedFacing) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 4.0f, 6.0f);
    Pointer(ctx).Press({300.0f, 500.0f});
    ctx.Step(1);
    Pointer(ctx).MoveTo(glm::vec2(300.0f, 500.0f) + GetParam().drag);
    ctx.Step(60);
    // The LowerLeft entry has length √2, so it is normalised before the dot products are compared
    // with 1.
    const glm::vec3 expected = glm::normalize(GetParam().expected);
    const glm::vec3 facing = r.model->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(facing, expected), 1.0f, 1e-4f);
    const glm::vec3 v = r.body->Velocity();
    EXPECT_NEAR(glm::length(Horizontal(v)), 4.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(Horizontal(v)), expected), 1.0f, 1e-3f);
    // The drag's length does not matter, only its direction: the character keeps its speed.
    EXPECT_NEAR(r.movement->MoveDirection().x, 4.0f * facing.x, 1e-3f);
}

// Screen right maps to world +x and screen up to world +z. The drags differ in length from 40 to
// 300 pixels while the expected speed stays 4, which shows that only the direction counts.
INSTANTIATE_TEST_SUITE_P(Directions, DragTest,
                         ::testing::Values(DragCase{"Right", {120.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
                                           DragCase{"Up", {0.0f, 40.0f}, {0.0f, 0.0f, 1.0f}},
                                           DragCase{"Down", {0.0f, -300.0f}, {0.0f, 0.0f, -1.0f}},
                                           DragCase{"LowerLeft", {-50.0f, -50.0f}, {-1.0f, 0.0f, -1.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterIOMovement, TurnsAtItsRateAndTheMotionFollowsOneFrameLate) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 3.0f, 6.0f);
    Pointer(ctx).Press({100.0f, 100.0f});
    // Press and move name the same point, so the drag has no length and gives no direction to turn
    // to.
    Pointer(ctx).MoveTo({100.0f, 100.0f});
    ctx.Step(1);  // anchored: the finger resting on it runs straight ahead
    EXPECT_NEAR(glm::dot(r.model->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    // MoveDirection already includes the speed: it is 3 long here, not a unit vector.
    EXPECT_NEAR(r.movement->MoveDirection().z, 3.0f, 1e-5f);

    Pointer(ctx).MoveTo({200.0f, 100.0f});  // to the right: world +x
    ctx.Step(1);
    // The arc cosine gives the size of the turn but not its side; the positive x checked at the
    // end shows that it went to the right. One frame allows 6 * 0.02 = 0.12 radians.
    const float turned = std::acos(glm::dot(r.model->GetTransform().Forward(), glm::vec3(0, 0, 1)));
    EXPECT_NEAR(turned, 6.0f * kDt, 1e-4f);
    // This frame's motion still uses the facing from before the turn.
    EXPECT_NEAR(r.movement->MoveDirection().x, 0.0f, 1e-5f);
    ctx.Step(1);
    // The second frame moves along the facing reached in the first: 3 * sin(0.12) is about 0.359.
    EXPECT_NEAR(r.movement->MoveDirection().x, 3.0f * std::sin(6.0f * kDt), 1e-4f);
}

TEST(CharacterIOMovement, ReleaseBrakesLinearlyToExactlyZero) {
    test::SceneTestContext ctx(kDt);
    // At 180 radians a second one frame allows 3.6 radians, more than half a circle, so the model
    // faces its target after a single frame and the turn does not disturb the speeds measured
    // here.
    Runner r = MakeRunner(ctx, 5.0f, 180.0f);
    r.movement->m_TimeToStop = 0.8f;
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(1);
    Pointer(ctx).MoveTo({100.0f, 300.0f});
    ctx.Step(10);
    const float running = glm::length(r.body->Velocity());
    ASSERT_NEAR(running, 5.0f, 1e-3f);

    Pointer(ctx).Release();
    ctx.Step(1);
    EXPECT_TRUE(r.movement->IsBraking());
    EXPECT_EQ(r.movement->MoveDirection(), glm::vec3(0.0f));
    // Each frame takes 0.02 / 0.8 = 2.5 % of the speed held at the release, so the first one
    // leaves 4.875 of 5. The loss is a share of the starting speed, not of the current one, which
    // is why half is gone after 20 frames and the rest after 40.
    EXPECT_NEAR(glm::length(r.body->Velocity()), running * (1.0f - kDt / 0.8f), 1e-3f);
    ctx.Step(19);  // 20 frames of 0.8 s: half-way
    EXPECT_NEAR(glm::length(r.body->Velocity()), running * 0.5f, 1e-3f);
    ctx.Step(20);  // 0.8 s after the release
    EXPECT_LT(glm::length(r.body->Velocity()), 1e-3f);
    // Leaves two frames for the braking to finish, after which the velocity must be exactly zero
    // and not merely close to it.
    ctx.Step(2);
    EXPECT_FALSE(r.movement->IsBraking());
    EXPECT_EQ(r.body->Velocity(), glm::vec3(0.0f));
}

TEST(CharacterIOMovement, NewDragDuringBrakingCancelsIt) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 5.0f, 180.0f);
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(5);
    Pointer(ctx).Release();
    ctx.Step(5);
    ASSERT_TRUE(r.movement->IsBraking());
    // Shows that the braking has really taken speed away, so that reaching 5 again below is a
    // recovery.
    ASSERT_LT(glm::length(r.body->Velocity()), 4.9f);
    // A press without a move is enough to run, straight ahead along the present facing.
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(1);
    EXPECT_FALSE(r.movement->IsBraking());
    ctx.Step(2);
    EXPECT_NEAR(glm::length(r.body->Velocity()), 5.0f, 1e-3f);
}

TEST(CharacterIOMovement, NewDragCancelsEveryBrakingStillRunning) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 5.0f, 180.0f);
    r.movement->m_TimeToStop = 0.8f;
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(10);
    Pointer(ctx).Release();
    ctx.Step(3);
    // Stop is called three frames into the braking started by the release, so two are running when
    // the next press comes. Cancelling just the latest would leave the other one still slowing the
    // body.
    r.movement->Stop();  // a second braking beside the first
    ctx.Step(3);
    ASSERT_TRUE(r.movement->IsBraking());
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(1);
    EXPECT_FALSE(r.movement->IsBraking());
    // Neither braking pulls the runner back any more, long before either would have ended.
    ctx.Step(5);
    // The first braking would last 40 frames from the release and only 12 have passed, so one left
    // running would still show as a speed below 5.
    EXPECT_NEAR(glm::length(r.body->Velocity()), 5.0f, 1e-3f);
}

TEST(CharacterIOMovement, PressShorterThanTheTapThresholdNeverSteersButStillBrakes) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 5.0f, 180.0f, 0.3f);
    // The drift gives the braking something to slow down. A runner at rest could not show that a
    // short press still brakes on release.
    r.body->SetVelocity({1.0f, 0.0f, 0.0f});  // drifting before the press
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(1);
    Pointer(ctx).MoveTo({300.0f, 100.0f});
    ctx.Step(9);  // 0.2 s held
    EXPECT_EQ(r.movement->MoveDirection(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::dot(r.model->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    Pointer(ctx).Release();
    ctx.Step(1);
    EXPECT_TRUE(r.movement->IsBraking());
    EXPECT_LT(r.body->Velocity().x, 1.0f);
}

TEST(CharacterIOMovement, HeldPastTheThresholdSteers) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 5.0f, 180.0f, 0.3f);
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(1);
    Pointer(ctx).MoveTo({300.0f, 100.0f});
    // The press has now lasted 21 frames, 0.42 s, which is 0.12 s past the threshold. That leaves
    // a few frames for the turn and for the motion, which follows a frame later.
    ctx.Step(20);
    EXPECT_NEAR(glm::dot(r.model->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(r.body->Velocity()), 5.0f, 1e-3f);
}

TEST(CharacterIOMovement, LockedMoverIgnoresDragsButBrakesOnRelease) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 5.0f, 180.0f);
    r.movement->LockMovement(false);
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(1);
    Pointer(ctx).MoveTo({300.0f, 100.0f});
    ctx.Step(10);
    EXPECT_EQ(r.movement->MoveDirection(), glm::vec3(0.0f));
    EXPECT_EQ(r.body->Velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::dot(r.model->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    // The body is already at rest, yet the release still starts a braking: the lock holds back
    // steering, not the reaction to a release.
    Pointer(ctx).Release();
    ctx.Step(1);
    EXPECT_TRUE(r.movement->IsBraking());
    r.movement->UnlockMovement();
    EXPECT_TRUE(r.movement->CanMove());
}

TEST(CharacterIOMovement, ForceStopKeepsVerticalMotionAndDisabledInputDoesNothing) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 5.0f, 180.0f);
    Pointer(ctx).Press({100.0f, 100.0f});
    ctx.Step(5);
    // The vertical part is set on purpose, since ForceStop must clear x and z at once and leave y
    // as it was.
    r.body->SetVelocity({2.0f, -1.5f, 4.0f});
    r.movement->ForceStop();
    EXPECT_EQ(r.movement->MoveDirection(), glm::vec3(0.0f));
    EXPECT_EQ(r.body->Velocity(), glm::vec3(0.0f, -1.5f, 0.0f));

    r.input->SetEnabled(false);
    // Clears the remaining fall of -1.5 as well. With gravity off it would otherwise stay and hide
    // whether the disabled input added any motion.
    r.body->SetVelocity(glm::vec3(0.0f));
    Pointer(ctx).MoveTo({300.0f, 100.0f});
    ctx.Step(5);
    EXPECT_EQ(r.body->Velocity(), glm::vec3(0.0f));
}

// The modifier is a factor on the top speed, not an amount added: 4 with 0.75 gives 3, and 0
// stands the character still.
struct SpeedCase {
    float maxSpeed;
    float modifier;
    float expectedSpeed;
};

TEST(CharacterIOMovement, SpeedModifiersScaleFromTheTopSpeed) {
    test::SceneTestContext ctx(kDt);
    Runner r = MakeRunner(ctx, 3.0f, 180.0f);
    EXPECT_FLOAT_EQ(r.movement->MaxSpeed(), 3.0f);  // copied from the authored speed
    const SpeedCase cases[] = {{3.0f, 1.0f, 3.0f}, {4.0f, 0.75f, 3.0f}, {6.0f, 0.5f, 3.0f}, {5.0f, 0.0f, 0.0f}};
    for (const SpeedCase& c : cases) {
        // Setting the top speed also resets the current speed to it, so the modifier from the
        // previous case does not carry over. The modifier then changes the current speed and
        // leaves the top speed alone.
        r.movement->UpdateMaxSpeed(c.maxSpeed);
        EXPECT_FLOAT_EQ(r.movement->Speed(), c.maxSpeed);
        EXPECT_FLOAT_EQ(r.movement->MaxSpeed(), c.maxSpeed);
        r.movement->AddSpeedModified(c.modifier);
        EXPECT_FLOAT_EQ(r.movement->Speed(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(r.movement->MaxSpeed(), c.maxSpeed);
    }
}

}  // namespace
