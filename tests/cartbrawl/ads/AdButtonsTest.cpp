/*
 * Checks how ad units are found by alias and how scene components show them: interstitial and
 * rewarded video buttons and a banner behaviour. Both fixtures build the controller in SetUp, and
 * the tests then step frames while the simulated network plays the ad side. A typical test calls
 * Show on a button, closes the ad through the network and steps again so that the callbacks can
 * arrive.
 */
#include <string>
#include <vector>

#include "AdsTestFixture.h"
#include "cartbrawl/ads/AdmobBanner.h"
#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobInterstitial.h"
#include "cartbrawl/ads/AdmobRewardedVideo.h"
#include "cartbrawl/ads/BannerBehaviour.h"
#include "cartbrawl/ads/InterstitialButton.h"
#include "cartbrawl/utils/RewardedVideoButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace {
using namespace com::zarvo::ads;
using com::zarvo::cartbrawl::utils::RewardedVideoButton;
using test::AdsTestFixture;

// A controller with two units of each kind: "a" first, then "b".
constexpr const char* c_TwoOfEach = R"({"objects": [
  {"id": 1, "name": "AdmobController", "components": [
    {"type": "AdmobController",
     "m_Banners": [{"ref": 2, "component": "AdmobBanner"}, {"ref": 3, "component": "AdmobBanner"}],
     "m_Interstitials": [{"ref": 4, "component": "AdmobInterstitial"}, {"ref": 5, "component": "AdmobInterstitial"}],
     "m_RewardedVideos": [{"ref": 6, "component": "AdmobRewardedVideo"}, {"ref": 7, "component": "AdmobRewardedVideo"}]},
    {"type": "AdmobInitializer"}]},
  {"id": 2, "name": "Banner a", "parent": 1, "components": [{"type": "AdmobBanner", "m_Alias": "a"}]},
  {"id": 3, "name": "Banner b", "parent": 1, "components": [{"type": "AdmobBanner", "m_Alias": "b"}]},
  {"id": 4, "name": "Interstitial a", "parent": 1, "components": [{"type": "AdmobInterstitial", "m_Alias": "a"}]},
  {"id": 5, "name": "Interstitial b", "parent": 1, "components": [{"type": "AdmobInterstitial", "m_Alias": "b"}]},
  {"id": 6, "name": "Rewarded a", "parent": 1, "components": [{"type": "AdmobRewardedVideo", "m_Alias": "a"}]},
  {"id": 7, "name": "Rewarded b", "parent": 1, "components": [{"type": "AdmobRewardedVideo", "m_Alias": "b"}]}
]})";

class Lookups : public AdsTestFixture {
protected:
    void SetUp() override { CreateController(ContentWith("AdmobController", c_TwoOfEach)); }
    AdmobController& C() { return *AdmobController::Instance(); }
};

TEST_F(Lookups, AliasesFindUnitsLoadedOrNotAndArraysOnlyLoadedOnes) {
    Step();
    // nothing has loaded yet: by alias alone yes, through an array no
    EXPECT_EQ(AdmobController::GetBanner("b"), C().m_Banners[1].Get());
    // The same alias that matched on its own gives null here, because the list form passes over
    // units that have not loaded.
    EXPECT_EQ(AdmobController::GetBanner(std::vector<std::string>{"b"}), nullptr);
    EXPECT_EQ(AdmobController::GetBanner(std::vector<std::string>{}), nullptr);
    EXPECT_EQ(AdmobController::GetRewardedVideo(), nullptr);  // still loading
    EXPECT_EQ(AdmobController::GetRewardedVideo("a"), C().m_RewardedVideos[0].Get());
    EXPECT_EQ(AdmobController::GetInterstitial("A"), nullptr);  // exact, case-sensitive
    StepSeconds(1.0);
    EXPECT_EQ(AdmobController::GetBanner(), C().m_Banners[0].Get());
    // No unit is called "x", so the search moves on to "b" instead of giving up.
    EXPECT_EQ(AdmobController::GetBanner(std::vector<std::string>{"x", "b"}), C().m_Banners[1].Get());
    // The order of the list decides, not the order of the units: "b" is asked for first, so index
    // 1 wins over index 0.
    EXPECT_EQ(AdmobController::GetRewardedVideo(std::vector<std::string>{"b", "a"}), C().m_RewardedVideos[1].Get());
}

TEST_F(Lookups, TheFirstReadyInterstitialOfTheAliasesIsReturned) {
    StepSeconds(21.0);  // both loaded and off their first cooldown
    // "a" is on screen: its ad is used up, "b" is ready
    C().m_Interstitials[0]->Show();
    Step();
    // Cleared so that the message checked below can only come from the lookups that follow, which
    // pass over "a".
    ctx.Log().Clear();
    EXPECT_EQ(AdmobController::GetInterstitial(std::vector<std::string>{"a", "b"}), C().m_Interstitials[1].Get());
    EXPECT_EQ(AdmobController::GetInterstitial(), C().m_Interstitials[1].Get());
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Interstitial is not loaded"));  // "a" said why not
}

class AdButtons : public AdsTestFixture {
protected:
    void SetUp() override {
        CreateController();
        // One second covers 0.1 s of initialisation and 0.5 s of loading, but not the
        // interstitial's 20 s cooldown, so videos start out ready and interstitials do not.
        StepSeconds(1.0);  // everything loaded
    }
    platform::SceneObject& Screen(const char* name) { return ctx.World().CreateObject(name); }
};

TEST_F(AdButtons, InterstitialButtonOnCooldownClosesInTheSameFrameAndShowsNothing) {
    auto& button = Screen("Play Again").AddComponent<InterstitialButton>();
    EXPECT_NE(button.GetComponent<platform::Button>(), nullptr);
    int closes = 0;
    button.OnClose.AddListener(this, [&] { ++closes; });
    button.Show();
    // Counted before any frame is stepped, so the close has to be raised inside Show itself when
    // no ad can be shown.
    EXPECT_EQ(closes, 1);
    Step();
    EXPECT_FALSE(network->IsShowing());
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Interstitial is on cooldown ("));
}

TEST_F(AdButtons, InterstitialButtonWithAReadyAdClosesOnceWhenThePersonClosesIt) {
    StepSeconds(20.0);
    auto& button = Screen("Play Again").AddComponent<InterstitialButton>();
    int closes = 0;
    button.OnClose.AddListener(this, [&] { ++closes; });
    button.Show();
    StepSeconds(1.0);
    EXPECT_TRUE(network->IsShowing());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(network->UserClose());  // the close button is there after 1 s here
    Step();
    EXPECT_EQ(closes, 1);
    // Long enough for the next ad to load and the 20 s cooldown after the close to end, so the
    // unit can be shown without the button. That second close must not reach OnClose, which is why
    // the count stays at 1.
    StepSeconds(25.0);
    AdmobController::GetInterstitial()->Show();
    Step();
    network->Close();
    Step();
    EXPECT_EQ(closes, 1);
}

TEST_F(AdButtons, RewardedVideoButtonWithoutAVideoSaysSoAndNothingElse) {
    AdmobController::Instance()->m_RewardedVideos[0]->Show();  // the only video is used up
    Step();
    auto& button = Screen("Watch").AddComponent<RewardedVideoButton>();
    std::vector<std::string> calls;
    button.OnAdNotReady.AddListener(this, [&] { calls.push_back("not ready"); });
    button.OnReward.AddListener(this, [&] { calls.push_back("reward"); });
    button.Show();
    // This closes the video shown directly on the unit, long before its 3 s are over; neither it
    // nor the refused Show may add a reward to the list.
    network->Close();
    StepSeconds(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"not ready"}));
}

TEST_F(AdButtons, AVideoWatchedToTheEndRewardsAfterTheCloseCallbacks) {
    auto& unit = *AdmobController::GetRewardedVideo();
    auto& button = Screen("Watch").AddComponent<RewardedVideoButton>();
    std::vector<std::string> calls;
    // Both listeners append to one list, so the final comparison checks the order as well as the
    // number of calls.
    unit.OnAdClosed.Add(this, [&] { calls.push_back("closed"); });
    button.OnReward.AddListener(this, [&] { calls.push_back("reward"); });
    button.Show();
    StepSeconds(3.1);  // to the end: the reward is earned
    network->UserClose();
    StepSeconds(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "reward"}));
}

TEST_F(AdButtons, WatchingTwiceInOneOfferGivesOneRewardPerFinishedVideo) {
    auto& button = Screen("Watch").AddComponent<RewardedVideoButton>();
    int rewards = 0;
    button.OnReward.AddListener(this, [&] { ++rewards; });
    button.Show();
    StepSeconds(1.0);
    network->Close();  // closed early: no reward, the handler stays added
    // One second outlasts both the half second in which a late reward still counts and the 0.5 s
    // load, so the next Show finds a new video.
    StepSeconds(1.0);
    EXPECT_EQ(rewards, 0);
    button.Show();
    StepSeconds(3.1);
    network->UserClose();
    StepSeconds(0.2);
    // Show ran twice on the same button; a handler added twice would make this 2.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdButtons, AButtonGoneWithItsScreenHearsNoLateReward) {
    auto& unit = *AdmobController::GetRewardedVideo();
    auto& screen = Screen("Offer");
    auto& button = screen.AddComponent<RewardedVideoButton>();
    int rewards = 0;
    button.OnReward.AddListener(this, [&] { ++rewards; });
    int unitRewards = 0;
    // A listener on the unit itself proves that the reward was granted, so a zero on the button
    // means it was no longer listening, not that nothing happened.
    unit.OnAdRewarded.Add(this, [&] { ++unitRewards; });
    button.Show();
    StepSeconds(3.1);
    ctx.World().Destroy(screen);  // the scene changes while the video plays
    Step();
    network->UserClose();
    StepSeconds(0.2);
    EXPECT_EQ(unitRewards, 1);  // the unit granted it ...
    EXPECT_EQ(rewards, 0);      // ... to nobody that is gone
}

TEST_F(AdButtons, ABannerBehaviourHidesALoadedBannerWhenItsSceneStarts) {
    auto& banner = *AdmobController::GetBanner();
    banner.ChangeState(AdmobBanner::State::Visible);
    Step();
    ASSERT_EQ(network->VisibleBanners(), 1);
    auto& behaviour = Screen("Result").AddComponent<BannerBehaviour>();
    // Set before the next Step, since the behaviour acts on that frame.
    behaviour.m_NewState = AdmobBanner::State::Hidden;
    Step();
    EXPECT_FALSE(banner.IsShowing());
    EXPECT_EQ(network->VisibleBanners(), 0);
}

}  // namespace
