/*
 * Drives the shipped Player template through a scripted pointer in a small physics scene and
 * checks movement, pushing, start speed and pausing. The fixture loads the content, builds a
 * floor, a controller and two players, and hands the tests both player components. A test then
 * calls the match methods on a player, steps simulated time and reads the result from the body,
 * the mover or the product grabber. StartGame has to come before a drag, since input stays off
 * until then. The speed tests reuse the same fixture with a table of upgrade and boost
 * combinations.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneData.h"
#include "platform/data/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/PreferenceStore.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;

// The shipped player template twice: ours (Team1) and a rival of Team2 right in front.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [40, 1, 40]}]},
  {"id": 2, "name": "GameController", "components": [{"type": "GameController", "m_GameTime": 60}]},
  {"id": 3, "template": "Player", "position": [0, 0, 0]},
  {"id": 4, "template": "Player", "name": "Rival", "position": [8, 0, 0],
   "overrides": [{"component": "CharacterPlayer", "m_CharacterTeam": {"asset": "teams/Team2"}}]}
]})";

// Holds one world per test, with the player at the origin and the rival 8 units away along x, so
// the two do not touch unless a test moves them together. The component pointers belong to scene
// objects and are valid only while the world lives.
class PlayerTemplateTest : public ::testing::Test {
protected:
    // Content is loaded before the scene is created because the scene names a template and a team
    // asset from it. If either player is missing, the fatal assertion makes gtest skip the test
    // body, so the tests can use both pointers unchecked.
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "player-fixture")->Create(ctx.World());
        ctx.Step(2);
        player = scene.Find(3)->GetComponent<ch::CharacterPlayer>();
        rival = scene.Find(4)->GetComponent<ch::CharacterPlayer>();
        ASSERT_TRUE(player && rival);
    }
    platform::ScriptedPointer& Pointer() { return ctx.Engine().FindSystem<platform::InputSystem>()->Scripted(); }

    // With 0.02 s a step, 50 steps make one simulated second, which is how the step counts in the
    // tests are to be read.
    test::SceneTestContext ctx{0.02f};
    platform::SceneInstance scene;
    ch::CharacterPlayer* player = nullptr;
    ch::CharacterPlayer* rival = nullptr;
    test::TempDataFolder m_data{"player-template"};
};

TEST_F(PlayerTemplateTest, StartsStillAndRunsWithADragOnceTheMatchStarts) {
    auto* movement = player->GetComponent<com::zarvo::characterio::CharacterIOMovement>();
    auto* body = player->GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(player->m_Crown->ActiveSelf());
    Pointer().Press({270.0f, 400.0f});
    ctx.Step(1);
    Pointer().MoveTo({370.0f, 400.0f});
    ctx.Step(20);
    EXPECT_LT(glm::length(body->Velocity()), 0.1f);  // input is off until the match starts

    // The first drag must end before the match starts, so that the run measured below comes from a
    // new press made while input is on.
    Pointer().Release();
    ctx.Step(1);
    player->StartGame();
    Pointer().Press({270.0f, 400.0f});
    ctx.Step(1);
    Pointer().MoveTo({370.0f, 400.0f});
    const float start = body->GetTransform().Position().x;
    ctx.Step(50);
    EXPECT_NEAR(glm::dot(player->RotationModel()->Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    // One second at full speed would cover MaxSpeed units. Asking for half of that leaves room for
    // turning and getting up to speed, yet fails if the player barely moves.
    EXPECT_GT(body->GetTransform().Position().x - start, 0.5f * movement->MaxSpeed());
    // Half a second after the start the capsule slides on the slippery material.
    EXPECT_EQ(player->GetComponent<platform::CapsuleCollider>()->SharedMaterial(), player->m_SlipperyMaterial);
    Pointer().Release();
    // The extra 0.1 s is five more steps, so the check falls after the braking has ended and not
    // on its last frame. Vertical velocity is left out below because only the run along the floor
    // is braked.
    ctx.StepSeconds(movement->TimeToStop() + 0.1f);
    EXPECT_LT(glm::length(glm::vec3(body->Velocity().x, 0.0f, body->Velocity().z)), 1e-3f);
}

TEST_F(PlayerTemplateTest, PushingARivalThroughTheShippedAnimatorTakesItsStack) {
    platform::Template& product = platform::ContentLibrary::TemplateAt(CARTBRAWL_SOURCE_CONTENT, "Product");
    std::vector<pr::GrabbableProduct*> stack;
    // The products appear at x = 12 and 13, z = 5, away from both players, so neither can pick
    // them up by contact before the rival is given them.
    for (int i = 0; i < 2; ++i)
        stack.push_back(product.Instantiate(ctx.World(), {12.0f + i, 0.3f, 5.0f}, glm::quat(1, 0, 0, 0))
                            .GetComponent<pr::GrabbableProduct>());
    // Pushes happen in a match: both are past their intro poses.
    player->StartGame();
    rival->StartGame();
    ctx.Step(2);
    rival->ProductGrabber()->AddProducts(stack);
    ctx.Step(30);
    // Without a full stack here, the later count of 0 for the rival would prove nothing, so the
    // test stops at once.
    ASSERT_EQ(rival->ProductGrabber()->ProductsCarryingCount(), 2);

    // Brings the rival within 1.1 units of the player along z. No push method is called: the push
    // has to come out of the simulation itself within the next second.
    rival->GetTransform().SetPosition({0.0f, 0.0f, 1.1f});
    ctx.StepSeconds(1.0f);
    EXPECT_EQ(player->ProductGrabber()->ProductsCarryingCount(), 2);
    EXPECT_EQ(rival->ProductGrabber()->ProductsCarryingCount(), 0);
    ch::CharacterPushBehaviour* knocked = rival->GetComponent<ch::CharacterPushBehaviour>();
    EXPECT_TRUE(knocked->IsFalling());
    // The fall has to be still going one second after the rival was moved and be over by three
    // seconds, which bounds its length from both sides.
    ctx.StepSeconds(2.0f);
    EXPECT_FALSE(knocked->IsFalling());
}

struct StartSpeedCase {
    const char* name;
    int upgradeLevel;        // of the speed track: 0, 0.4, 0.8, ... added
    bool boostActive;        // the speed boost adds 2
    float speedAtStart;      // the template's authored speed is 5
    float speedAfterBoost;
};

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class PlayerStartSpeedTest : public PlayerTemplateTest, public ::testing::WithParamInterface<StartSpeedCase> {};

TEST_P(PlayerStartSpeedTest, MatchStartAddsUpgradeAndActiveBoostAndTheBoostsEndTakesOnlyItsShare) {
    const StartSpeedCase& c = GetParam();
    // Casting to a reference throws if the asset is not a Buff, so a wrong asset ends the test
    // here instead of giving a null pointer.
    auto& boost = dynamic_cast<com::zarvo::cartbrawl::data::Buff&>(
        platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, "buffs/SpeedBuff"));
    auto* movement = player->GetComponent<com::zarvo::characterio::CharacterIOMovement>();
    // The expected speeds in the table are sums that begin at 5, so a changed template speed
    // should show up here first.
    ASSERT_FLOAT_EQ(movement->MaxSpeed(), 5.0f);
    platform::PreferenceStore::Instance().SetInt("SpeedUpgrade", c.upgradeLevel);
    if (c.boostActive) boost.SetIsActive(true);
    // The upgrade level and the boost are both set by now, and the speeds are read with no step in
    // between, so StartGame itself must have applied them.
    player->StartGame();
    EXPECT_FLOAT_EQ(movement->MaxSpeed(), c.speedAtStart);
    EXPECT_FLOAT_EQ(movement->Speed(), c.speedAtStart);
    EXPECT_TRUE(player->GetComponent<com::zarvo::characterio::CharacterIOInput>()->Enabled());
    // In the cases without a boost this call must leave the speed alone; in the others it must
    // take off 2 and keep the upgrade.
    boost.SetIsActive(false);
    EXPECT_FLOAT_EQ(movement->MaxSpeed(), c.speedAfterBoost);
    EXPECT_FLOAT_EQ(movement->Speed(), c.speedAfterBoost);
    boost.SetIsActive(false);  // a boost that ends again takes nothing more
    EXPECT_FLOAT_EQ(movement->MaxSpeed(), c.speedAfterBoost);
}

// Each upgrade level is worth 0.4, so level 2 with the boost starts at 5 + 0.8 + 2 = 7.8 and drops
// to 5.8 when the boost ends. The case names become part of the test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, PlayerStartSpeedTest,
                         ::testing::Values(StartSpeedCase{"Authored", 0, false, 5.0f, 5.0f},
                                           // without the boost its end is never heard
                                           StartSpeedCase{"Upgraded", 2, false, 5.8f, 5.8f},
                                           StartSpeedCase{"Boosted", 0, true, 7.0f, 5.0f},
                                           StartSpeedCase{"UpgradedAndBoosted", 2, true, 7.8f, 5.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTemplateTest, PauseStopsTheRunAndIgnoresInputUntilResume) {
    auto* movement = player->GetComponent<com::zarvo::characterio::CharacterIOMovement>();
    auto* input = player->GetComponent<com::zarvo::characterio::CharacterIOInput>();
    auto* body = player->GetComponent<platform::Rigidbody>();
    player->StartGame();
    Pointer().Press({270.0f, 400.0f});
    ctx.Step(1);
    Pointer().MoveTo({370.0f, 400.0f});
    ctx.Step(20);
    // Makes sure there is a run to stop; otherwise the zero velocity expected after the pause
    // would pass for a player that never moved.
    ASSERT_GT(glm::length(body->Velocity()), 1.0f);

    // No step follows before the checks, so the pause has to clear direction and velocity at once,
    // without the gradual braking of a release.
    player->PauseGame();
    EXPECT_EQ(movement->MoveDirection(), glm::vec3(0.0f));
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(input->Enabled());
    const glm::vec3 at = body->GetTransform().Position();
    // The finger is moved but not lifted, so the same press is still held when the match resumes.
    Pointer().MoveTo({270.0f, 600.0f});
    ctx.Step(20);
    EXPECT_EQ(movement->MoveDirection(), glm::vec3(0.0f));
    // Multiplying by (1, 0, 1) drops the height, so settling on the floor does not count as
    // movement.
    EXPECT_LT(glm::length(glm::vec3(body->GetTransform().Position() - at) * glm::vec3(1, 0, 1)), 0.05f);

    player->ResumeGame();
    EXPECT_TRUE(input->Enabled());
    ctx.Step(2);
    EXPECT_GT(glm::length(movement->MoveDirection()), 0.0f);  // the finger still held steers again
}

}  // namespace
