/*
 * Tests the life of the ad units against the simulated network: initialisation, loading,
 * cooldowns, retries, rewards, pausing and banner visibility. A test first changes the network's
 * settings or the content if it needs to, then calls CreateController, and after that moves time
 * by stepping frames. With the quick settings the network is ready at 0.1 s and the first loads
 * end at 0.6 s, and many step lengths are chosen around those moments. Results are read from the
 * units, from the network and often from the log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "AdsTestFixture.h"
#include "cartbrawl/ads/AdmobBanner.h"
#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobDefaultAds.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "cartbrawl/ads/AdmobInterstitial.h"
#include "cartbrawl/ads/AdmobRewardedVideo.h"
#include "cartbrawl/ads/AdmobTestDevices.h"
#include "platform/data/ContentLibrary.h"
#include "platform/core/Time.h"

namespace {
using namespace com::zarvo::ads;
using test::AdsTestFixture;

// These helpers look the unit up anew on each call and dereference the controller, so
// CreateController has to run first.
AdmobInterstitial& Interstitial() { return *AdmobController::Instance()->m_Interstitials.at(0).Get(); }
AdmobRewardedVideo& Rewarded() { return *AdmobController::Instance()->m_RewardedVideos.at(0).Get(); }
AdmobBanner& Banner() { return *AdmobController::Instance()->m_Banners.at(0).Get(); }

class AdUnits : public AdsTestFixture {};

TEST_F(AdUnits, TheInitializerConfiguresTheNetworkAndLogsEveryAdapter) {
    CreateController();
    // One frame is about 0.017 s, well short of the 0.1 s start delay, so the units still find the
    // network uninitialised.
    Step();
    EXPECT_FALSE(AdmobInitializer::IsInitialized());
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Is Admob Initialized? False"));
    StepSeconds(0.2);
    EXPECT_TRUE(AdmobInitializer::IsInitialized());
    EXPECT_TRUE(ctx.Log().Contains("Admob Init Callback"));
    EXPECT_TRUE(ctx.Log().Contains("com.google.android.gms.ads.MobileAds - Ready - 100"));
    EXPECT_EQ(network->GetRequestConfiguration().tagForChildDirectedTreatment, platform::TagForChildDirectedTreatment::False);
    EXPECT_EQ(network->GetRequestConfiguration().maxAdContentRating, platform::MaxAdContentRating::G);
    // without test devices the list is never read and nothing is said about it
    EXPECT_FALSE(AdmobTestDevices::WasRead());
    EXPECT_FALSE(ctx.Log().Contains("Using test devices"));
    // the build's own ad unit ids: this is no development build
    StepSeconds(1.0);
    EXPECT_TRUE(ctx.Log().Contains("Rewarded Video Ad Loaded"));
    for (const std::string& id : network->RequestedAdUnitIds()) EXPECT_EQ(id.rfind("ca-app-pub-6815522403791842/", 0), 0u) << id;
}

// The mapping is static and needs neither a world nor a network, hence a plain TEST. The value 9
// matches none of the named ratings listed here and must fall back to Unspecified.
TEST(AdmobInitializerRating, MapsEveryRatingAndUnspecified) {
    using R = platform::MaxAdContentRating;
    const std::vector<std::pair<MaxAdContentRatingTypes, R>> cases = {
        {MaxAdContentRatingTypes::G, R::G},   {MaxAdContentRatingTypes::MA, R::MA},
        {MaxAdContentRatingTypes::PG, R::PG}, {MaxAdContentRatingTypes::T, R::T},
        {MaxAdContentRatingTypes::Unspecified, R::Unspecified}, {static_cast<MaxAdContentRatingTypes>(9), R::Unspecified}};
    for (const auto& [ours, theirs] : cases) EXPECT_EQ(AdmobInitializer::GetMaxAdContentRating(ours), theirs);
}

TEST_F(AdUnits, TestDevicesAreHandedOverInOrderWhenWanted) {
    const auto content = ContentWith("AdmobConfig", R"({"type": "AdmobConfig", "m_UseTestDevices": true, "m_MaxAdContentRating": "Unspecified"})");
    CreateController(content);
    Step();
    EXPECT_TRUE(ctx.Log().Contains("AdmobInitializer.Start(): Using test devices..."));
    EXPECT_EQ(network->GetRequestConfiguration().testDeviceIds, (std::vector<std::string>{"203DCCE0298B7D5570DEFEF522900168"}));
    EXPECT_EQ(network->GetRequestConfiguration().maxAdContentRating, platform::MaxAdContentRating::Unspecified);
}

TEST_F(AdUnits, ANetworkThatNeverInitialisesLeavesEveryUnitWaitingQuietly) {
    platform::SimulatedAdSettings s = QuickNetwork();
    // A negative delay stands for a start that never completes. The settings have to be in place
    // before the frames that would initialise the network are stepped.
    s.initDelay = -1.0f;
    network->SetSettings(s);
    CreateController();
    StepSeconds(30.0);
    EXPECT_FALSE(AdmobInitializer::IsInitialized());
    EXPECT_EQ(network->LoadsRequested(), 0);
    for (const auto& line : ctx.Log().Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
    EXPECT_EQ(AdmobController::GetRewardedVideo(), nullptr);
    EXPECT_EQ(AdmobController::GetBanner(), nullptr);
}

// The first interstitial waits 20 s from the unit's start even when its ad loaded long
// before; each later one 20 s from the last close.
TEST_F(AdUnits, TheInterstitialCooldownRunsFromTheStartThenFromEachClose) {
    CreateController();
    StepSeconds(19.0);
    // IsReady also logs why it refuses, and the two log checks below read the line written by this
    // call. 19 s are 1140 frames; less the first, 1139 / 60 gives 18.98.
    EXPECT_FALSE(Interstitial().IsReady());
    // the unit started on the first frame: 19 s of frames less one
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Interstitial is on cooldown (18.98"));
    EXPECT_TRUE(ctx.Log().Contains("/20)"));
    StepSeconds(1.05);
    EXPECT_TRUE(Interstitial().IsReady());

    Interstitial().Show();
    Step();
    ASSERT_TRUE(network->IsShowing());
    network->Close();
    Step();
    EXPECT_FALSE(Interstitial().IsReady());  // a new ad is loading and the cooldown runs
    // With the frame stepped after the close this is still short of 20 s. The new ad has had ample
    // time to load, so only the cooldown holds it back; the 0.6 s below end it.
    StepSeconds(19.5);
    EXPECT_FALSE(Interstitial().IsReady());
    StepSeconds(0.6);
    EXPECT_TRUE(Interstitial().IsReady());
}

TEST_F(AdUnits, ANotLoadedInterstitialSaysOnlyThatWhateverTheCooldowns) {
    platform::SimulatedAdSettings s = QuickNetwork();
    s.fill = 0.0f;
    network->SetSettings(s);
    CreateController();
    // At 2 s the 20 s cooldown is running as well, so the single line expected below shows that
    // the loading check comes first and ends the call.
    StepSeconds(2.0);
    ctx.Log().Clear();
    EXPECT_FALSE(Interstitial().IsReady());
    ASSERT_EQ(ctx.Log().Lines().size(), 1u);
    EXPECT_EQ(ctx.Log().Lines()[0].text, "[AdmobInterstitial] Interstitial is not loaded");
}

TEST_F(AdUnits, AFailedLoadIsRetriedAfterTheWaitAndTheWatcher) {
    platform::SimulatedAdSettings s = QuickNetwork();
    s.fill = 0.0f;
    network->SetSettings(s);
    CreateController();
    StepSeconds(0.8);  // initialised at 0.1 s, failed at 0.6 s
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Ad failed to load: No fill."));
    EXPECT_TRUE(ctx.Log().Contains("Rewarded Video Failed To Load "));
    // The baseline for the retry. The failure at 0.6 s is noticed by 1.6 s at the latest and the 5
    // s wait follows, so the new request falls between 5.6 s and 6.6 s; the two checks sit on
    // either side, at 5.3 s and 7.3 s.
    const int requests = ctx.Log().Count("[AdmobInterstitial] Request()");
    StepSeconds(4.5);
    EXPECT_EQ(ctx.Log().Count("[AdmobInterstitial] Request()"), requests);
    StepSeconds(2.0);  // the watcher notices within 1 s, then waits 5 s
    EXPECT_EQ(ctx.Log().Count("[AdmobInterstitial] Request()"), requests + 1);
}

TEST_F(AdUnits, ARewardedVideoThatFailedToLoadIsAskedForAgainOnlyAfterTheWait) {
    platform::SimulatedAdSettings s = QuickNetwork();
    s.fill = 0.0f;
    network->SetSettings(s);
    CreateController();
    StepSeconds(0.8);  // initialised at 0.1 s, failed at 0.6 s
    ASSERT_EQ(ctx.Log().Count("Rewarded Video Failed To Load "), 1);
    s.fill = 1.0f;
    // The network can fill again from here on, so not being ready at 5.3 s is due to the wait
    // alone.
    network->SetSettings(s);
    StepSeconds(4.5);  // 5.3 s: the 5 s wait is not over
    EXPECT_FALSE(Rewarded().IsReady());
    EXPECT_EQ(ctx.Log().Count("Rewarded Video Failed To Load "), 1);
    StepSeconds(1.0);  // asked again at 5.6 s, loaded half a second later
    EXPECT_TRUE(Rewarded().IsReady());
    EXPECT_EQ(ctx.Log().Count("Rewarded Video Ad Loaded"), 1);
}

TEST_F(AdUnits, SharedCooldownWritesBothLinesInOneCall) {
    const auto content = ContentWith("AdmobConfig", R"({"type": "AdmobConfig", "m_ShareCooldownWithRewardedVideo": true})");
    CreateController(content);
    StepSeconds(2.0);
    ctx.Log().Clear();
    // One call has to report both cooldowns, so the first one found must not end the check.
    EXPECT_FALSE(Interstitial().IsReady());
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Interstitial is on cooldown ("));
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Interstitial is on cooldown with Rewarded Video ("));
    // a rewarded video closed now holds the interstitial 20 s more, long after its own cooldown
    StepSeconds(20.0);
    // At 22 s the interstitial's own cooldown, counted from its start, is over. From this close on
    // only the video's cooldown can hold it, which is why 19 s is too early and 20.1 s is enough.
    Rewarded().Show();
    Step();
    network->Close();
    StepSeconds(19.0);
    EXPECT_FALSE(Interstitial().IsReady());
    StepSeconds(1.1);
    EXPECT_TRUE(Interstitial().IsReady());
}

TEST_F(AdUnits, ARefusedShowKeepsItsCallbackForTheNextClose) {
    CreateController();
    StepSeconds(2.0);
    std::vector<std::string> calls;
    // The refused Show still stores its callback. The later Show adds a second one, and a single
    // close then runs both in the order they were passed.
    Interstitial().Show([&] { calls.push_back("first"); });  // on cooldown: refused
    EXPECT_TRUE(ctx.Log().Contains("Ad not ready yet. Please call AdmobInterstitial.IsReady before calling Show() method."));
    EXPECT_FALSE(network->IsShowing());
    StepSeconds(19.0);
    Interstitial().Show([&] { calls.push_back("second"); });
    Step();
    EXPECT_TRUE(calls.empty());
    network->Close();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// The reward counts when the network reports it before the close, or within half a second
// of the frame on which the reward sequence saw the close.
struct RewardTiming {
    double afterClose;  // negative: reported before the close
    bool granted;
};
// AdsTestFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RewardTimingTest : public AdsTestFixture, public ::testing::WithParamInterface<RewardTiming> {};

TEST_P(RewardTimingTest, GrantsTheRewardOnlyWithinHalfASecondOfTheClose) {
    CreateController();
    StepSeconds(2.0);
    std::vector<std::string> calls;
    Rewarded().OnAdClosed.Add(this, [&] { calls.push_back("closed"); });
    Rewarded().OnAdRewarded.Add(this, [&] { calls.push_back("rewarded"); });
    Rewarded().m_OnRewarded.AddListener(this, [&] { calls.push_back("m_OnRewarded"); });
    Rewarded().Show();
    Step();
    if (GetParam().afterClose < 0) network->EarnReward();
    network->Close();
    Step();  // the close arrives; the reward sequence sees it on the next frame
    Step();
    // The clamp turns -1 into 0, which steps no frames, since that case has reported its reward
    // already.
    StepSeconds(std::max(0.0, GetParam().afterClose));
    if (GetParam().afterClose >= 0) network->EarnReward();
    StepSeconds(1.0);
    // In both granted cases the close is heard first: even a reward earned before it is held back
    // until the close callback has run.
    const std::vector<std::string> expected = GetParam().granted ? std::vector<std::string>{"closed", "rewarded", "m_OnRewarded"}
                                                                 : std::vector<std::string>{"closed"};
    EXPECT_EQ(calls, expected);
}
// 0.3 s is 18 frames and lies inside the half second; 0.7 s is 42 frames, past the 30 that half a
// second lasts.
INSTANTIATE_TEST_SUITE_P(AdUnits, RewardTimingTest,
                         ::testing::Values(RewardTiming{-1.0, true}, RewardTiming{0.3, true}, RewardTiming{0.7, false}));

TEST_F(AdUnits, ARewardedVideoClosedEarlyGivesNoRewardAndLoadsTheNext) {
    CreateController();
    StepSeconds(2.0);
    int rewards = 0, closes = 0;
    Rewarded().OnAdRewarded.Add(this, [&] { ++rewards; });
    Rewarded().OnAdClosed.Add(this, [&] { ++closes; });
    Rewarded().Show();
    StepSeconds(1.0);  // a third of the video
    network->Close();
    // Two seconds outlast the half second for late rewards and the 0.5 s load of the next video.
    // The count of 2 below is the first load plus this one.
    StepSeconds(2.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Rewarded().IsReady());  // the next video has loaded already
    EXPECT_EQ(ctx.Log().Count("Rewarded Video Ad Loaded"), 2);
}

TEST_F(AdUnits, AFullScreenAdSuspendsTheGameAndItsCloseResumesIt) {
    CreateController();
    StepSeconds(2.0);
    Rewarded().Show();
    Step();
    EXPECT_TRUE(ctx.Engine().ApplicationPaused());
    const double held = platform::Time::timeAsDouble();
    StepSeconds(2.0);
    EXPECT_DOUBLE_EQ(platform::Time::timeAsDouble(), held);  // game time holds under the ad
    EXPECT_GT(network->ShowingElapsed(), 1.9f);              // the ad runs on real time
    network->Close();
    Step();
    EXPECT_FALSE(ctx.Engine().ApplicationPaused());
    Step();
    EXPECT_GT(platform::Time::timeAsDouble(), held);
}

TEST_F(AdUnits, ACloseThatNeverComesResumesTheGameAndIsLogged) {
    platform::SimulatedAdSettings s = QuickNetwork();
    s.dropClose = true;
    network->SetSettings(s);
    CreateController();
    StepSeconds(2.0);
    Rewarded().Show();
    StepSeconds(3.5);
    network->Close();  // the person closes it; the network never says so
    StepSeconds(2.0);
    EXPECT_FALSE(ctx.Engine().ApplicationPaused());
    // The unit still counts as playing, since no close was reported to it, and so it is not
    // offered again; the game itself must not stay suspended for that.
    EXPECT_TRUE(Rewarded().IsPlaying());
    EXPECT_TRUE(ctx.Log().Contains("[AdmobRewardedVideo] The video left the screen but its close was never reported"));
    EXPECT_EQ(AdmobController::GetRewardedVideo(), nullptr);
}

TEST_F(AdUnits, BannerVisibilityBeforeAndAfterItsLoadAndAfterARetry) {
    CreateController();
    // 0.2 s lies between the start at 0.1 s and the end of the load at 0.6 s: the view exists but
    // holds no ad, so a state change can only be remembered.
    StepSeconds(0.2);  // initialised; the banner is loading
    EXPECT_TRUE(Banner().HoldsView());
    EXPECT_FALSE(Banner().Loaded());
    EXPECT_EQ(Banner().WantedState(), AdmobBanner::State::Hidden);  // the template's initial state
    Banner().ChangeState(AdmobBanner::State::Visible);
    EXPECT_TRUE(ctx.Log().Contains("[AdmobBanner] Change State: Visible"));
    EXPECT_FALSE(Banner().IsShowing());
    EXPECT_EQ(network->VisibleBanners(), 0);
    StepSeconds(0.6);
    EXPECT_TRUE(Banner().IsShowing());  // the wanted state applies when it loads
    EXPECT_EQ(network->VisibleBanners(), 1);
    Banner().ChangeState(AdmobBanner::State::Hidden);
    Step();
    EXPECT_EQ(network->VisibleBanners(), 0);
    EXPECT_FALSE(Banner().IsShowing());
}

TEST_F(AdUnits, ABannerRetryAfterAFailedLoadWantsItsInitialStateAgain) {
    platform::SimulatedAdSettings s = QuickNetwork();
    s.fill = 0.0f;
    network->SetSettings(s);
    CreateController();
    StepSeconds(0.2);
    Banner().ChangeState(AdmobBanner::State::Visible);
    StepSeconds(0.6);  // failed
    EXPECT_FALSE(Banner().Loaded());
    // The failure itself leaves the wanted state alone. The retry, with its new view, puts it back
    // to the initial one, so a caller who still wants the banner has to ask again.
    EXPECT_EQ(Banner().WantedState(), AdmobBanner::State::Visible);
    StepSeconds(5.0);  // retried with a new view
    EXPECT_EQ(Banner().WantedState(), AdmobBanner::State::Hidden);
}

class DevelopmentBuild : public AdsTestFixture {
protected:
    // Static because it is called to build the argument of the base constructor, before any part
    // of this object exists.
    static platform::ProjectSettings Development() {
        platform::ProjectSettings s;
        s.developmentBuild = true;
        return s;
    }
    DevelopmentBuild() : AdsTestFixture(Development()) {}
};

TEST_F(DevelopmentBuild, EveryUnitRequestsTheTestAdUnitIds) {
    CreateController();
    // Requests have gone out by 0.3 s but no load has ended, so there is exactly one id for each
    // of the three units and no retry or replacement adds another.
    StepSeconds(0.3);
    ASSERT_TRUE(AdmobConfig::Instance()->UseTestAds());
    const std::vector<std::string> ids = network->RequestedAdUnitIds();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), AdmobDefaultAds::Interstitial()), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), AdmobDefaultAds::RewardedVideo()), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), AdmobDefaultAds::Banner()), ids.end());
    EXPECT_TRUE(ctx.Log().Contains("[AdmobInterstitial] Using Test Ads"));
}

}  // namespace
