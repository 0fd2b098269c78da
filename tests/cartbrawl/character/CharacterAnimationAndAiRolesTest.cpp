/*
 * Puts characters into a simulated arena and checks how their components act on one another:
 * deliveries at a drop area, animator parameters driven by running, carrying and falling, and a
 * navigation agent slowed by weight or switched off by a push. The tests wire the components, step
 * the world so that they can prepare, cause one event, and read the outcome from the animator, the
 * agent or the drop area.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "cartbrawl/character/CharacterCarryWeightAIBehaviour.h"
#include "cartbrawl/character/CharacterPushAIBehaviour.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

using namespace chartest;
using TeamType = ch::CharacterTeam::TeamType;

TEST(CharacterDelivery, AStackReceivedInsideTheOwnAreaGoesInAtTheNextStayCheck) {
    Arena arena;
    ch::CharacterTeam& blue = arena.Team(TeamType::Team1);
    platform::World& world = arena.ctx.World();
    world.BeginBatch();
    platform::SceneObject& o = world.CreateObject("DropArea");
    auto& score = o.AddComponent<ch::TeamScore>();
    score.m_CharacterTeam = &blue;
    auto& area = o.AddComponent<pr::DropArea>();
    auto& trigger = o.AddComponent<platform::BoxCollider>();
    trigger.m_IsTrigger = true;
    trigger.m_Size = {4.0f, 2.0f, 4.0f};
    world.EndBatch();
    Runner r = arena.MakeRunner("Blue", blue, {0.0f, 0.0f, 0.0f});
    r.character->m_DropArea = &area;
    // Because the character is already inside before it carries anything, the later delivery
    // cannot come from the moment of entering. It has to come from a check repeated during the
    // stay.
    arena.ctx.StepSeconds(1.0f);  // standing inside, empty-handed: nothing happens

    arena.Load(r, arena.Kind(1.0f, 3), 2);  // as if taken in a push
    ASSERT_EQ(r.grabber->ProductsCarryingCount(), 2);
    int frames = 0;
    // The limit of 100 steps, or 2 s, ends the loop when no delivery happens; the count check
    // after it then fails.
    while (r.grabber->ProductsCarryingCount() > 0 && frames < 100) {
        arena.ctx.Step(1);
        ++frames;
    }
    EXPECT_EQ(r.grabber->ProductsCarryingCount(), 0);
    EXPECT_LE(frames * kDt, ch::Character::c_GrabCheckInterval + kDt + 1e-4f);
    // The products leave the carrier before their value is counted, so the score is read only
    // after a further wait. Two products of value 3 give 6.
    arena.ctx.StepSeconds(1.2f);
    EXPECT_EQ(area.ProductsValue(), 6);
}

TEST(CharacterAnimation, SpeedIsTheBodysSpeedAndTheMultiplierItsShareOfTheTopSpeed) {
    Arena arena;
    Runner r = arena.MakeRunner("Runner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    r.movement->UpdateMaxSpeed(4.0f);
    arena.ctx.Step(10);
    EXPECT_NEAR(r.animator->GetFloat("Speed"), 0.0f, 1e-3f);  // standing
    EXPECT_NEAR(r.animator->GetFloat("SpeedMultiplier"), 0.0f, 1e-3f);

    for (int frame = 0; frame < 20; ++frame) {
        r.movement->RunTowards({0.0f, 0.0f, 1.0f});
        arena.ctx.Step(1);
        const float speed = glm::length(r.body->Velocity());
        // Both parameters are compared with the velocity left by this same step, so a value
        // written from the step before would fail while the body speeds up. With a top speed of 4,
        // a speed of 2 gives a multiplier of 0.5.
        EXPECT_FLOAT_EQ(r.animator->GetFloat("Speed"), speed);
        EXPECT_FLOAT_EQ(r.animator->GetFloat("SpeedMultiplier"), speed / 4.0f);
    }
    // Running at the top speed, less what the floor's friction takes within the step.
    EXPECT_NEAR(r.animator->GetFloat("SpeedMultiplier"), 1.0f, 0.05f);

    // Switched off (as an intro does): the speeds stay as last written.
    r.animation->SetEnabled(false);
    const float last = r.animator->GetFloat("Speed");
    // Stopping the body changes its real speed, so an unchanged parameter shows that nothing has
    // written it since.
    r.movement->ForceStop();
    arena.ctx.Step(5);
    EXPECT_FLOAT_EQ(r.animator->GetFloat("Speed"), last);
}

TEST(CharacterAnimation, CarryingFollowsEveryGrabAndDrop) {
    Arena arena;
    Runner r = arena.MakeRunner("Runner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    arena.ctx.Step(2);
    EXPECT_FALSE(r.animator->GetBool("Carrying"));
    arena.Load(r, arena.Kind(1.0f), 2);
    EXPECT_TRUE(r.animator->GetBool("Carrying"));
    r.animation->SetEnabled(false);  // the handlers run all the same
    r.grabber->DropAllProduct();
    EXPECT_FALSE(r.animator->GetBool("Carrying"));
}

// The facings may have any length above zero, since the test normalises them. `fallFront` is the
// value expected in the animator's FallFront parameter.
struct FallCase {
    const char* name;
    glm::vec3 pusherFacing;
    glm::vec3 targetFacing;
    bool fallFront;
};

class FallDirectionTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallDirectionTest, FallsForwardsOnlyWhenBothFaceTheSameWay) {
    const FallCase& c = GetParam();
    Arena arena;
    Runner pusher = arena.MakeRunner("Pusher", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    Runner target = arena.MakeRunner("Target", arena.Team(TeamType::Team2), {6.0f, 0.0f, 0.0f});
    arena.ctx.Step(2);
    // Only the models are turned and the root objects keep their rotation, so the fall direction
    // has to come from where the models face.
    pusher.model->GetTransform().SetRotation(platform::LookRotation(glm::normalize(c.pusherFacing)));
    target.model->GetTransform().SetRotation(platform::LookRotation(glm::normalize(c.targetFacing)));
    // Starts at the opposite of the expected value, so the check can pass only if the push really
    // writes the parameter.
    target.animator->SetBool("FallFront", !c.fallFront);
    target.push->BePushed(pusher.Push());
    arena.ctx.Step(1);
    EXPECT_EQ(target.animator->GetBool("FallFront"), c.fallFront);
    EXPECT_TRUE(target.animator->GetBool("IsFalling"));
}

// The expected values follow the sign of the dot product of the two facings. {0, 0, 1} with {1, 0,
// 0.1} is slightly positive and falls to the front; a right angle gives exactly 0 and does not,
// and neither does a negative product.
INSTANTIATE_TEST_SUITE_P(
    Facings, FallDirectionTest,
    ::testing::Values(FallCase{"SameWay", {0, 0, 1}, {0, 0, 1}, true},
                      FallCase{"FaceToFace", {0, 0, 1}, {0, 0, -1}, false},
                      FallCase{"RightAngle", {0, 0, 1}, {1, 0, 0}, false},
                      FallCase{"SlightlyTheSameWay", {0, 0, 1}, {1, 0, 0.1f}, true},
                      FallCase{"SlightlyFacing", {0, 0, 1}, {-1, 0, -0.1f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct AiWeightCase {
    float penalty;
    int products;  // of weight 2.5 against a limit of 10
    float expected;
};

TEST(CharacterCarryWeightAI, TheAgentRunsAtItsOriginalSpeedTimesTheFactor) {
    // The expected factor is 1 - penalty * weight / limit. Six products weigh 15 against a limit
    // of 10, which gives 1 - 0.5 * 1.5 = 0.25; four at a full penalty give 1 - 1 * 1 = 0.
    const AiWeightCase cases[] = {{0.5f, 1, 0.875f}, {0.5f, 2, 0.75f}, {0.5f, 4, 0.5f}, {0.5f, 6, 0.25f}, {1.0f, 4, 0.0f}};
    for (const AiWeightCase& c : cases) {
        Arena arena;
        pr::ProductGrabberParameters parameters;
        parameters.m_MaxWeight = 10.0f;
        Runner r = arena.MakeRunner("Rival", arena.Team(TeamType::Team2), {0.0f, 0.0f, 0.0f}, &parameters);
        platform::World& world = arena.ctx.World();
        world.BeginBatch();
        auto& agent = r.object->AddComponent<platform::NavMeshAgent>();
        agent.SetSpeed(3.0f);
        auto& carry = r.object->AddComponent<ch::CharacterCarryWeightAIBehaviour>();
        carry.m_MaxVelocityPenalty = c.penalty;
        carry.m_ProductGrabber = r.grabber;
        world.EndBatch();
        // The component takes down the agent's speed of 3 during these steps. The speed of 1 set
        // afterwards must not become the new base.
        arena.ctx.Step(2);
        ASSERT_FLOAT_EQ(carry.OriginalSpeed(), 3.0f);
        agent.SetSpeed(1.0f);  // whatever else set it, the weight scales the original speed
        arena.Load(r, arena.Kind(2.5f), c.products);
        EXPECT_FLOAT_EQ(agent.Speed(), 3.0f * c.expected) << "penalty " << c.penalty << ", " << c.products;
        r.grabber->DropAllProduct();
        EXPECT_FLOAT_EQ(agent.Speed(), 3.0f);  // the last drop gives back the unladen speed
    }
}

struct AiGetUpCase {
    const char* name;
    bool pausedWhileDown;
    bool stoppedAfter;
};

class AiGetUpTest : public ::testing::TestWithParam<AiGetUpCase> {};

TEST_P(AiGetUpTest, TheAgentIsOffWhileDownAndStaysStoppedWhenUpDuringAPause) {
    const AiGetUpCase& c = GetParam();
    Arena arena;
    Runner pusher = arena.MakeRunner("Pusher", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    platform::World& world = arena.ctx.World();
    auto& controller = world.CreateObject("GameController").AddComponent<com::zarvo::cartbrawl::core::GameController>();
    world.BeginBatch();
    platform::SceneObject& rival = world.CreateObject("Rival");
    rival.SetLayer(kPlayerLayer);
    rival.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    // Kinematic from the start, so the test can see the flag cleared by the fall and put back
    // afterwards.
    rival.AddComponent<platform::Rigidbody>().m_IsKinematic = true;
    rival.AddComponent<platform::CapsuleCollider>().m_Center = {0.0f, 1.0f, 0.0f};
    auto& agent = rival.AddComponent<platform::NavMeshAgent>();
    auto& push = rival.AddComponent<ch::ai::CharacterPushAIBehaviour>();
    // This is a layer mask, not a layer index, so the layer number is turned into a bit.
    push.m_NoCollisionLayer = 1 << kFallingLayer;
    push.m_RecoveryTime = 0.5f;
    world.EndBatch();
    arena.ctx.Step(2);

    push.BePushed(pusher.Push());
    EXPECT_FALSE(agent.Enabled());
    EXPECT_TRUE(agent.IsStopped());
    EXPECT_FALSE(push.Rigidbody()->IsKinematic());  // free to slide while it falls
    // The pause comes while the agent is disabled. Getting up must still enable the agent, but
    // leave it stopped until play goes on.
    if (c.pausedWhileDown) controller.PauseGame();
    // Waits 0.16 s longer than the recovery time of 0.5 s, so the character is surely up again
    // when the state is read.
    arena.ctx.StepSeconds(0.5f + 0.1f + 3 * kDt);
    EXPECT_FALSE(push.IsFalling());
    EXPECT_TRUE(agent.Enabled());
    EXPECT_EQ(agent.IsStopped(), c.stoppedAfter);
    EXPECT_TRUE(push.Rigidbody()->IsKinematic());  // restored
}

INSTANTIATE_TEST_SUITE_P(Pause, AiGetUpTest,
                         ::testing::Values(AiGetUpCase{"Playing", false, false}, AiGetUpCase{"Paused", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
