#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "cartbrawl/core/GameController.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Content.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "support/SceneTestContext.h"

namespace {
using com::zarvo::cartbrawl::core::GameController;

/// Stands in for the end-of-match screens: the first end opens the continue offer, a
/// reward continues the match with 30 s of extra time, any later end opens the result.
class ContinueOfferStandIn : public platform::Behaviour {
public:
    // Static, so the test reads it without finding the component. It outlives the scene and has to
    // be cleared before a run.
    static inline std::vector<std::string> Calls;
    // The method names given here are the strings the scene's event entries use, so renaming one
    // means changing kScene too.
    static void Register() {
        if (!platform::TypeRegistry::Global().Once("ContinueOfferStandIn")) return;
        platform::TypeRegistry::Global()
            .Component<ContinueOfferStandIn>("ContinueOfferStandIn")
            .Method("OnGameEnd", &ContinueOfferStandIn::OnGameEnd)
            .Method("ShowAdAndContinue", &ContinueOfferStandIn::ShowAdAndContinue)
            .Method("NoVideo", &ContinueOfferStandIn::NoVideo);
    }
    // The flag is read before it is set and nothing resets it: the first end logs "offer", later
    // ends of the same instance log "result".
    void OnGameEnd() { Calls.push_back(m_offered ? "result" : "offer"); m_offered = true; }
    void ShowAdAndContinue() {
        Calls.push_back("continue");
        // The end of the match leaves the game paused, so extra time alone is not enough; the
        // match is resumed too.
        GameController::Instance()->ResumeGame();
        GameController::Instance()->ExtraTime(30);
    }
    void NoVideo() { Calls.push_back("no video available"); }
    // Logged in the same list as the reward, which shows that the pause is lifted before the match
    // continues.
    void OnApplicationPause(bool paused) override { Calls.push_back(paused ? "pause" : "resume"); }

private:
    bool m_offered = false;
};

// A reference pairs an object id with a component type. m_GameTime of 5 keeps the match short, and
// an ad that is not ready would add its own words to the list and fail the comparisons.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Controller", "components": [
    {"type": "GameController", "m_GameTime": 5,
     "m_StartCountdown": {"ref": 2, "component": "CountdownUI"},
     "m_GameCountdown": {"ref": 3, "component": "CountdownUI"},
     "OnGameEnd": [{"ref": 9, "component": "ContinueOfferStandIn", "method": "OnGameEnd"}]}]},
  {"id": 2, "name": "StartCountdown", "active": false, "components": [
    {"type": "TextLabel"}, {"type": "CountdownUI", "m_CounterLabel": {"ref": 2, "component": "TextLabel"}}]},
  {"id": 3, "name": "GameCountdown", "active": false, "components": [
    {"type": "TextLabel"}, {"type": "CountdownUI", "m_CounterLabel": {"ref": 3, "component": "TextLabel"}}]},
  {"id": 9, "name": "Offer", "components": [{"type": "ContinueOfferStandIn"}]},
  {"id": 10, "name": "Watch", "parent": 9, "components": [
    {"type": "RectTransform"},
    {"type": "RewardedVideoButton",
     "OnReward": [{"ref": 9, "component": "ContinueOfferStandIn", "method": "ShowAdAndContinue"}],
     "OnAdNotReady": [{"ref": 9, "component": "ContinueOfferStandIn", "method": "NoVideo"}]},
    {"type": "Button", "m_OnClick": [{"ref": 10, "component": "RewardedVideoButton", "method": "Show"}]}]}
]})";

TEST(RewardedContinueScenario, AWatchedVideoGivesThirtySecondsAndTheSecondEndGoesToTheResult) {
    // The services below are process-wide, so what an earlier test left in them is dropped before
    // the scene exists.
    platform::PreferenceStore::CloseInstance();
    platform::AnalyticsService::Reset();
    ContinueOfferStandIn::Register();
    ContinueOfferStandIn::Calls.clear();
    com::zarvo::ads::AdmobInitializer::ResetForTests();
    com::zarvo::ads::AdmobConfig::SetInstance(nullptr);
    platform::SimulatedAdSettings network;  // the build's behaviour, headless: ads close themselves
    network.rewardedLength = 15.0f;
    platform::SimulatedAdNetwork& ads = platform::SimulatedAdNetwork::InstallNew(network);
    auto now = std::chrono::system_clock::from_time_t(1798147800);
    // The clock reads the local by reference, so advancing it in the step helper moves the wall
    // clock without setting it again.
    platform::LocalClock::Set([&] { return now; });

    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    platform::SceneInstance scene = platform::SceneData::FromString(kScene, "continue-fixture")->Create(ctx.World());
    com::zarvo::ads::AdmobController::Create();
    auto step = [&](float seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting one off: 0.1 s gives
        // 6.5, hence 6 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            now += std::chrono::microseconds(16667);
            ctx.Step();
        }
    };
    step(0.1f);
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    controller->TryToStartGame();
    // 8.1 s is 486 frames; the last tenth puts the checks just past the end of the match.
    step(3.0f + 5.0f + 0.1f);  // the start countdown, then the match
    ASSERT_EQ(ContinueOfferStandIn::Calls, (std::vector<std::string>{"offer"}));
    ASSERT_TRUE(controller->IsPaused());

    // The player taps the watch button: the video covers the screen and the game holds.
    scene.Find(10)->GetComponent<platform::Button>()->Click();
    step(0.1f);
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_TRUE(ctx.Engine().ApplicationPaused());
    const double heldAt = platform::Time::timeAsDouble();
    // With the 0.1 s above, 14.1 s of the 15 s video have run, so it is still up and game time
    // must not have moved at all.
    step(14.0f);
    EXPECT_DOUBLE_EQ(platform::Time::timeAsDouble(), heldAt);
    EXPECT_EQ(ContinueOfferStandIn::Calls, (std::vector<std::string>{"offer", "pause"}));

    // At its end the reward is earned and the video closes by itself; extra time follows.
    step(1.5f);
    // Now 15.6 s have passed since the click, beyond the video's length.
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(ContinueOfferStandIn::Calls, (std::vector<std::string>{"offer", "pause", "resume", "continue"}));
    EXPECT_FALSE(controller->IsPaused());
    EXPECT_EQ(platform::AnalyticsService::Sent().back().name, "ExtraTime:");
    step(29.0f);  // the video closed about half a second into the last step
    EXPECT_EQ(ContinueOfferStandIn::Calls.back(), "continue");
    // The 29 s and the tail of the step before them stay under the 30 s of extra time; this step
    // carries the match over it.
    step(1.5f);
    EXPECT_EQ(ContinueOfferStandIn::Calls.back(), "result");
    EXPECT_EQ(std::count(ContinueOfferStandIn::Calls.begin(), ContinueOfferStandIn::Calls.end(), "continue"), 1);
    // The installed function refers to a local of this test, so it is replaced before that local
    // goes away.
    platform::LocalClock::Set({});
    platform::PreferenceStore::CloseInstance();
}

}  // namespace
