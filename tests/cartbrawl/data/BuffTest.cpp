/*
 * Plays the choice of a boost before a match, from the buff screen through the buff asset to the
 * countdown panel. A small scene wires the controller, screen and panel to the same two shipped
 * buff assets, so a choice on the screen reaches the panel through the asset they share. The
 * fixture starts a game first, which opens the screen, and each test then picks an option. Time
 * moves only when a test steps the context.
 */
#include <gtest/gtest.h>

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/ui/BuffScreen.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneData.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using namespace com::zarvo::cartbrawl;

namespace {

// Objects refer to each other by id, and the tests look them up by the same ids: 4 is the buff
// screen, 6 the panel's content, 7 and 8 its icons, 9 its countdown label. The label is authored
// white so that a later change of colour can be seen.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Controller", "components": [
    {"type": "GameController", "m_GameTime": 20,
     "m_StartCountdown": {"ref": 2, "component": "CountdownUI"},
     "m_GameCountdown": {"ref": 3, "component": "CountdownUI"},
     "m_BuffScreen": {"ref": 4, "component": "BuffScreen"}}]},
  {"id": 2, "name": "StartCountdown", "active": false, "components": [{"type": "CountdownUI"}]},
  {"id": 3, "name": "GameCountdown", "active": false, "components": [{"type": "CountdownUI"}]},
  {"id": 4, "name": "BuffScreen", "active": false, "components": [
    {"type": "BuffScreen", "m_SpeedBuff": {"asset": "buffs/SpeedBuff"}, "m_CarryBuff": {"asset": "buffs/CarryBuff"}}]},
  {"id": 5, "name": "BuffUI", "components": [
    {"type": "BuffUI", "m_SpeedBuff": {"asset": "buffs/SpeedBuff"}, "m_CarryBuff": {"asset": "buffs/CarryBuff"},
     "m_Content": {"ref": 6}, "m_SpeedIcon": {"ref": 7}, "m_CarryIcon": {"ref": 8},
     "m_Countdown": {"ref": 9, "component": "TextLabel"}}]},
  {"id": 6, "name": "Content", "parent": 5},
  {"id": 7, "name": "SpeedIcon", "parent": 6},
  {"id": 8, "name": "CarryIcon", "parent": 6},
  {"id": 9, "name": "Countdown", "parent": 6, "components": [{"type": "TextLabel", "m_Color": "#FFFFFF"}]}
]})";

class BuffTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PreferenceStore::CloseInstance();
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "buff-fixture")->Create(ctx.World());
        ctx.Step();
        controller = scene.Find(1)->GetComponent<core::GameController>();
        screen = scene.Find(4)->GetComponent<ui::BuffScreen>();
        // Set before the start is tried: with 3 games played, TryToStartGame opens the buff
        // screen, the state in which the tests begin.
        com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(3);
        controller->TryToStartGame();
        speed = &Asset("buffs/SpeedBuff");
        carry = &Asset("buffs/CarryBuff");
    }
    void TearDown() override {
        // The buffs belong to the content library and not to the scene, so one left active could
        // carry over into the next test.
        speed->SetIsActive(false);
        carry->SetIsActive(false);
        platform::PreferenceStore::CloseInstance();
    }
    static data::Buff& Asset(const char* path) {
        // The cast is to a reference, so an asset of another type throws std::bad_cast here
        // instead of giving a null pointer.
        return dynamic_cast<data::Buff&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, path));
    }
    std::string CountdownText() const { return scene.Find(9)->GetComponent<platform::TextLabel>()->Text(); }

    test::SceneTestContext ctx;
    platform::SceneInstance scene;
    core::GameController* controller = nullptr;
    ui::BuffScreen* screen = nullptr;
    data::Buff* speed = nullptr;
    data::Buff* carry = nullptr;
};

TEST_F(BuffTest, OpeningTheScreenSwitchesBothOffAndChoosingOneActivatesOnlyIt) {
    EXPECT_TRUE(scene.Find(4)->ActiveSelf());
    int speedOn = 0, carryOff = 0, carryOn = 0;
    // Listening starts after the screen has opened, so only the effects of the choice are counted.
    // The listeners capture locals and the assets live on, so they are removed before the test
    // ends.
    speed->OnBuffActivated.Add(this, [&] { ++speedOn; });
    carry->OnBuffActivated.Add(this, [&] { ++carryOn; });
    carry->OnBuffFinished.Add(this, [&] { ++carryOff; });
    screen->EnableSpeedBuff();
    speed->OnBuffActivated.RemoveAll(this);
    carry->OnBuffActivated.RemoveAll(this);
    carry->OnBuffFinished.RemoveAll(this);
    EXPECT_TRUE(speed->IsActive());
    EXPECT_FALSE(carry->IsActive());
    EXPECT_EQ(speedOn, 1);
    EXPECT_EQ(carryOn, 0);
    EXPECT_EQ(carryOff, 0);  // it was switched off when the screen opened, before we listened
    EXPECT_TRUE(scene.Find(6)->ActiveSelf());
    EXPECT_TRUE(scene.Find(7)->ActiveSelf());
    EXPECT_FALSE(scene.Find(8)->ActiveSelf());
    EXPECT_EQ(CountdownText(), std::to_string(speed->Length()));
}

TEST_F(BuffTest, TheCountdownStartsWithTheMatchIgnoresThePauseAndEndsAfterItsLength) {
    screen->EnableSpeedBuff();
    std::vector<int> told;
    speed->OnBuffCountdown.Add(this, [&](int s) { told.push_back(s); });
    // The match has not begun after 2 seconds but has after 3.1, when the first call reports the
    // full length.
    ctx.StepSeconds(2.0f);
    EXPECT_TRUE(told.empty());  // waits for the match start
    ctx.StepSeconds(1.1f);
    // Stops the test here if no call came, since told[0] would not exist.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], speed->Length());
    controller->PauseGame();  // the match pause does not hold a boost
    // The first call came just before this point. With a length of 20, for example, 15 more
    // seconds bring 15 more calls, and the label has gone from 20 down to 5.
    ctx.StepSeconds(static_cast<float>(speed->Length()) - 5.0f);
    EXPECT_EQ(CountdownText(), "5");
    // At 5 seconds left the label is red and no longer its authored white.
    EXPECT_EQ(scene.Find(9)->GetComponent<platform::TextLabel>()->Color(), glm::vec4(1, 0, 0, 1));
    ctx.StepSeconds(5.1f);
    speed->OnBuffCountdown.RemoveAll(this);
    EXPECT_EQ(told.back(), 0);
    // One call for each second from the full length down to and including 0, so a length of 20
    // gives 21 calls.
    EXPECT_EQ(static_cast<int>(told.size()), speed->Length() + 1);
    EXPECT_FALSE(speed->IsActive());
    EXPECT_FALSE(scene.Find(6)->ActiveSelf());
    EXPECT_TRUE(ctx.Log().Contains("Buff SpeedBuff is over"));
}

TEST_F(BuffTest, NoBuffLeavesBothOffAndStartsTheMatch) {
    screen->NoBuff();
    EXPECT_FALSE(speed->IsActive());
    EXPECT_FALSE(carry->IsActive());
    EXPECT_FALSE(scene.Find(4)->ActiveSelf());
    // Object 6 is the content below the BuffUI object, and it is hidden when there is no boost to
    // count down.
    EXPECT_FALSE(scene.Find(6)->ActiveSelf());
}

}  // namespace
