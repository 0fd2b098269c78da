/*
 * Follows a match through its controller: the optional boost choice, the start countdown, the
 * timed game, its end and the extra time. The scene wires the controller's events to a probe,
 * which records each one as a name and frame number in a list shared by the tests. A test starts
 * the match, steps time and reads that list together with the countdown label and the paused
 * state. Since the list, the preferences and the sent analytics live outside the scene, the
 * fixture resets them before it builds anything.
 */
#include <gtest/gtest.h>

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/ui/BuffScreen.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "support/EventProbe.h"
#include "support/SceneTestContext.h"

using namespace com::zarvo::cartbrawl;
using test::EventProbe;

namespace {

// A controller with its two countdowns, a boost screen and a probe that records the
// controller's events. 60 frames a second.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Controller", "components": [
    {"type": "GameController", "m_GameTime": 5,
     "m_StartCountdown": {"ref": 2, "component": "CountdownUI"},
     "m_GameCountdown": {"ref": 3, "component": "CountdownUI"},
     "m_BuffScreen": {"ref": 4, "component": "BuffScreen"},
     "OnPreStartGame": [{"ref": 9, "component": "EventProbe", "method": "Record", "arg": "PreStart"}],
     "OnStartCountdown": [{"ref": 9, "component": "EventProbe", "method": "Record", "arg": "StartCountdown"}],
     "OnGameStart": [{"ref": 9, "component": "EventProbe", "method": "Record", "arg": "GameStart"}],
     "OnGameEnd": [{"ref": 9, "component": "EventProbe", "method": "Record", "arg": "GameEnd"}],
     "OnExtraStart": [{"ref": 9, "component": "EventProbe", "method": "Record", "arg": "ExtraStart"}]}]},
  {"id": 2, "name": "StartCountdown", "active": false, "components": [
    {"type": "TextLabel"}, {"type": "CountdownUI", "m_CounterLabel": {"ref": 2, "component": "TextLabel"}}]},
  {"id": 3, "name": "GameCountdown", "active": false, "components": [
    {"type": "TextLabel"}, {"type": "CountdownUI", "m_CounterLabel": {"ref": 3, "component": "TextLabel"}}]},
  {"id": 4, "name": "BuffScreen", "active": false, "components": [
    {"type": "BuffScreen", "m_SpeedBuff": {"asset": "buffs/SpeedBuff"}, "m_CarryBuff": {"asset": "buffs/CarryBuff"}}]},
  {"id": 9, "name": "Probe", "components": [{"type": "EventProbe"}]}
]})";

class GameControllerTest : public ::testing::Test {
protected:
    // The probe type is registered before the scene is created, because the scene names it as a
    // component. Its call list is static and would otherwise still hold the events of the previous
    // test.
    void SetUp() override {
        platform::PreferenceStore::CloseInstance();
        platform::AnalyticsService::Reset();
        EventProbe::Register();
        EventProbe::Calls.clear();
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "controller-fixture")->Create(ctx.World());
        ctx.Step();  // Start runs
        controller = scene.Find(1)->GetComponent<core::GameController>();
        gameCountdown = scene.Find(3);
    }
    void TearDown() override { platform::PreferenceStore::CloseInstance(); }
    std::string GameCountdownText() const { return gameCountdown->GetComponent<platform::TextLabel>()->Text(); }

    test::SceneTestContext ctx;
    platform::SceneInstance scene;
    core::GameController* controller = nullptr;
    platform::SceneObject* gameCountdown = nullptr;
};

TEST_F(GameControllerTest, EarlyMatchesSkipTheBoostScreenAndStartThreeSecondsLater) {
    for (int played : {0, 1, 2}) {
        SCOPED_TRACE(played);
        // The three rounds share one scene and one call list, and the checks below count entries
        // from zero.
        EventProbe::Calls.clear();
        PlayerData::SetGamesPlayed(played);
        // The first two events must carry this frame's number, which shows that they are raised
        // inside TryToStartGame and not a frame later.
        const int frame = ctx.Engine().FrameCount();
        controller->TryToStartGame();
        EXPECT_FALSE(scene.Find(4)->ActiveSelf());
        ASSERT_EQ(EventProbe::Calls.size(), 2u);
        EXPECT_EQ(EventProbe::Calls[0], "PreStart@" + std::to_string(frame));
        EXPECT_EQ(EventProbe::Calls[1], "StartCountdown@" + std::to_string(frame));
        ctx.StepSeconds(3.0f);
        ASSERT_EQ(EventProbe::Calls.size(), 3u);
        // Each second's first tick falls in the frame the previous second ended: about 3 s.
        const int startFrame = std::stoi(EventProbe::Calls[2].substr(EventProbe::Calls[2].find('@') + 1));
        // rfind with position 0 can match only at the start of the string, so this is a test for
        // the prefix, whatever frame number follows.
        EXPECT_EQ(EventProbe::Calls[2].rfind("GameStart@", 0), 0u);
        // Three seconds at 60 frames a second are 180 frames.
        EXPECT_NEAR(startFrame - frame, 180, 4);
        EXPECT_TRUE(gameCountdown->ActiveSelf());
        EXPECT_EQ(GameCountdownText(), "5");
        // Ends the match by hand so that its 5 second countdown does not run on into the next
        // round.
        controller->ForceEndGame();
        ctx.Step();
    }
}

TEST_F(GameControllerTest, AnalyticsStartFollowsTheGameStartListeners) {
    // Starts at -1 so that a listener that is never called fails the check for 0 below. The lambda
    // captures this local by reference, which is fine because both live until the test ends.
    int sentWhenListenersRan = -1;
    int key = 0;
    controller->OnGameStart.AddListener(&key, [&] { sentWhenListenersRan = static_cast<int>(platform::AnalyticsService::Sent().size()); });
    // The number of games played is not set here, so the test needs it to read below 3; otherwise
    // the boost screen would hold the start back.
    controller->TryToStartGame();
    ctx.StepSeconds(3.0f);
    // Nothing had been sent when the listener ran, so the four entries counted next were sent
    // after the listeners were called.
    EXPECT_EQ(sentWhenListenersRan, 0);
    EXPECT_EQ(platform::AnalyticsService::Sent().size(), 4u);
}

TEST_F(GameControllerTest, FromTheFourthMatchTheBoostChoiceComesFirst) {
    // Three games played make this the fourth match, the first one for which the boost screen
    // opens.
    PlayerData::SetGamesPlayed(3);
    controller->TryToStartGame();
    ctx.Step(30);
    EXPECT_TRUE(scene.Find(4)->ActiveSelf());
    // While the screen waits for a choice, not even the pre-start event may be raised.
    EXPECT_TRUE(EventProbe::Calls.empty());
    auto* screen = scene.Find(4)->GetComponent<ui::BuffScreen>();
    screen->EnableSpeedBuff();
    EXPECT_FALSE(scene.Find(4)->ActiveSelf());
    // No step lies between the choice and this check, so choosing a boost must start the countdown
    // straight away.
    ASSERT_EQ(EventProbe::Calls.size(), 2u);
    EXPECT_EQ(EventProbe::Calls[0].rfind("PreStart@", 0), 0u);
    screen->OnOptionSelected.Invoke();  // a stray second raise no longer reaches the controller
    EXPECT_EQ(EventProbe::Calls.size(), 2u);
    controller->ForceEndGame();
    screen->NoBuff();  // boosts are shared assets: leave them off for the next test
}

TEST_F(GameControllerTest, TimeUpPausesAndEndsThenExtraTimeRunsThirtyMoreSeconds) {
    controller->TryToStartGame();
    // Three seconds of start countdown plus the 5 seconds of m_GameTime.
    ctx.StepSeconds(3.0f + 5.0f);
    EXPECT_TRUE(controller->IsPaused());
    ASSERT_EQ(EventProbe::Calls.back().rfind("GameEnd@", 0), 0u);
    EXPECT_FALSE(gameCountdown->ActiveSelf());

    // The end of the game left the controller paused, so it is resumed before the extra time is
    // asked for.
    controller->ResumeGame();
    controller->ExtraTime(30);
    EXPECT_FALSE(controller->IsPaused());
    EXPECT_EQ(GameCountdownText(), "30");
    EXPECT_EQ(EventProbe::Calls.back().rfind("ExtraStart@", 0), 0u);
    EXPECT_EQ(platform::AnalyticsService::Sent().back().name, "ExtraTime:");
    // The end is bracketed: no end event after 29.9 s, and one after 30.1 s.
    ctx.StepSeconds(29.9f);
    EXPECT_EQ(EventProbe::Calls.back().rfind("ExtraStart@", 0), 0u);
    ctx.StepSeconds(0.2f);
    EXPECT_EQ(EventProbe::Calls.back().rfind("GameEnd@", 0), 0u);
    EXPECT_TRUE(controller->IsPaused());
}

TEST_F(GameControllerTest, APauseDuringTheStartCountdownHoldsTheMatchAfterItsFirstSecond) {
    controller->TryToStartGame();
    controller->PauseGame();
    ctx.StepSeconds(3.0f);
    // The pause does not hold up the start countdown; the match still starts after 3 s and is held
    // only then.
    ASSERT_EQ(EventProbe::Calls.back().rfind("GameStart@", 0), 0u);
    ctx.StepSeconds(4.0f);
    EXPECT_EQ(GameCountdownText(), "5");  // held after its first second
    controller->ResumeGame();
    // The first of the 5 seconds had already run before the hold, so 4 remain, and 4.1 s are
    // enough to reach the end.
    ctx.StepSeconds(4.1f);
    EXPECT_EQ(EventProbe::Calls.back().rfind("GameEnd@", 0), 0u);
}

TEST_F(GameControllerTest, LoadingTheLevelSelectAlwaysAsksForBuildIndexZero) {
    controller->LoadLevelSelect();
    // Lets one frame pass between the request and the check, so the scene change has time to take
    // effect.
    ctx.Step();
    EXPECT_EQ(ctx.Engine().ActiveSceneIndex(), 0);
}

}  // namespace
