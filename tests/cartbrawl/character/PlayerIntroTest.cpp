// The shipped player's walk-in when the match starts before the walk is over: wherever the
// character was on its way, it starts the match at its authored place, under normal control.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPlayerIntro.h"
#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/core/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/data/SceneData.h"
#include "platform/engine/Content.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;

// The player's place is (2, 0.25, -1) on a raised floor; it walks in from (-4, *, -7).
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "BoxCollider", "m_Size": [40, 1, 40]}]},
  {"id": 2, "name": "GameController", "components": [{"type": "GameController", "m_GameTime": 60}]},
  {"id": 3, "template": "Player", "position": [2, 0.25, -1],
   "overrides": [{"component": "CharacterPlayerIntro", "m_IntroPosition": {"ref": 4}}]},
  {"id": 4, "name": "Player Intro Point", "position": [-4, 3, -7]}
]})";

platform::SceneObject& Child(const platform::SceneObject& parent, const std::string& name) {
    for (platform::SceneObject* child : parent.Children())
        if (child->Name() == name) return *child;
    ADD_FAILURE() << parent.Name() << " has no child " << name;
    return const_cast<platform::SceneObject&>(parent);
}

class PlayerIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "player-intro")->Create(ctx.World());
        ctx.Step(2);
        player = scene.Find(3)->GetComponent<ch::CharacterPlayer>();
        intro = scene.Find(3)->GetComponent<ch::CharacterPlayerIntro>();
        controller = com::zarvo::cartbrawl::core::GameController::Instance();
        ASSERT_TRUE(player && intro && controller);
    }
    glm::vec3 Position() const { return player->GetTransform().Position(); }
    platform::SceneObject& Model() const { return Child(player->Object(), "Model"); }
    platform::SceneObject& Arrow() const { return Child(Model(), "Arrow"); }
    platform::ScriptedPointer& Pointer() { return ctx.Engine().FindSystem<platform::InputSystem>()->Scripted(); }

    test::SceneTestContext ctx{1.0f / 50.0f};
    platform::SceneInstance scene;
    ch::CharacterPlayer* player = nullptr;
    ch::CharacterPlayerIntro* intro = nullptr;
    com::zarvo::cartbrawl::core::GameController* controller = nullptr;
    test::TempDataFolder m_data{"player-intro"};
};

TEST_F(PlayerIntroTest, WaitsAtTheIntroPointAtItsOwnHeightWithTheArrowHidden) {
    EXPECT_EQ(intro->IntroPosition(), glm::vec3(-4, 0.25f, -7));
    EXPECT_NEAR(Position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(Position().z, -7.0f, 1e-4f);
    EXPECT_FALSE(Arrow().ActiveSelf());
    EXPECT_TRUE(intro->IsWalkPending());
}

struct CutShortCase {
    const char* name;
    bool countdown;       // whether the start countdown (and so the walk) began at all
    float walkedSeconds;  // how long it walked before the match started
    bool arrowAtStart;    // the arrow still shows when the match starts
};

class PlayerIntroCutShortTest : public PlayerIntroTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(PlayerIntroCutShortTest, TheMatchStartPutsTheCharacterAtItsPlaceUnderNormalControl) {
    const CutShortCase& c = GetParam();
    if (c.countdown) controller->StartInitialCountdown();
    ctx.StepSeconds(c.walkedSeconds);
    controller->StartGame();

    // At its place at once, height kept, its body physical again and still.
    EXPECT_EQ(Position(), glm::vec3(2, 0.25f, -1));
    EXPECT_FALSE(intro->IsWalkPending());
    auto* body = player->GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    auto* animator = Model().GetComponent<platform::Animator>();
    EXPECT_FALSE(animator->GetBool("Intro"));
    EXPECT_EQ(Arrow().ActiveSelf(), c.arrowAtStart);

    // What is left of the walk moves it no more; the arrow goes 2 s after the cut.
    ctx.StepSeconds(1.9f);
    EXPECT_NEAR(Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Position().z, -1.0f, 1e-3f);
    EXPECT_EQ(Arrow().ActiveSelf(), c.arrowAtStart);
    ctx.StepSeconds(0.2f);
    EXPECT_FALSE(Arrow().ActiveSelf());

    // A drag runs it.
    ASSERT_TRUE(player->GetComponent<com::zarvo::characterio::CharacterIOInput>()->Enabled());
    Pointer().Press({270.0f, 400.0f});
    ctx.Step(1);
    Pointer().MoveTo({370.0f, 400.0f});
    ctx.StepSeconds(0.6f);
    EXPECT_GT(Position().x - 2.0f, 1.0f);
    Pointer().Release();
}

INSTANTIATE_TEST_SUITE_P(Starts, PlayerIntroCutShortTest,
                         ::testing::Values(CutShortCase{"WithoutCountdown", false, 0.5f, false},
                                           CutShortCase{"MidWalk", true, 1.0f, true},
                                           CutShortCase{"OnTheWalksLastFrame", true, 2.18f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerIntroTest, AWalkStoppedBySwitchingTheCharacterOffEndsAtItsPlaceWhenItComesBack) {
    controller->StartInitialCountdown();
    ctx.StepSeconds(1.0f);
    player->Object().SetActive(false);
    ctx.StepSeconds(3.0f);
    player->Object().SetActive(true);
    EXPECT_EQ(Position(), glm::vec3(2, 0.25f, -1));
    EXPECT_FALSE(player->GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(Arrow().ActiveSelf());
    ctx.StepSeconds(2.1f);
    EXPECT_FALSE(Arrow().ActiveSelf());
}

}  // namespace
