/*
 * Checks when the ad manager lets an interstitial show, how it starts up, and how the banner and
 * interstitial button components behave on top of it. A fake controller hands out ads that the
 * test opens and closes itself, and a clock read from the fixture's `now` stands still until
 * Advance moves it. The usual path is Initialize, Advance, a close through Watch or Show, then a
 * question to the manager. Manager, config, clock and content folder are shared by the whole
 * process, so SetUp has to put fresh ones in place before a test calls Initialize. The component
 * tests add an engine, whose first frame starts the components.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartbrawl/ads/core/AdsConfig.h"
#include "cartbrawl/ads/core/AdsManager.h"
#include "cartbrawl/ads/core/BannerBehaviour.h"
#include "cartbrawl/ads/core/InterstitialButton.h"
#include "cartbrawl/ads/core/ZarvoAdsTypes.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/data/ContentDir.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace {
using namespace com::zarvo::ads;
using Clock = std::chrono::system_clock;

// --- a test controller: ads whose readiness, opening and closing the test decides -------

class TestInterstitial : public IInterstitial {
public:
    bool ready = true;
    int shows = 0;
    // Close callbacks of shows that nobody has closed yet; Watch empties the list.
    std::vector<std::function<void()>> pending;
    platform::Event<> opening, closed;
    bool IsReady() override { return ready; }
    platform::Event<>& OnAdOpening() override { return opening; }
    platform::Event<>& OnAdClosed() override { return closed; }
    // A show without a callback is counted but leaves nothing for Watch to run.
    void Show() override { ++shows; }
    void Show(std::function<void()> closeCallback) override {
        ++shows;
        pending.push_back(std::move(closeCallback));
    }
    /// The person watches it to the end and closes it.
    void Watch() {
        // Both events go out before the callbacks, so whatever listens to the close has recorded
        // it by the time a callback runs.
        opening.Invoke();
        closed.Invoke();
        // The list is moved out before the loop, so a callback that calls Show again appends to a
        // fresh `pending` and waits for the next Watch. Iterating `pending` itself would break
        // when it grows.
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& c : callbacks) c();
    }
};

class TestRewarded : public IRewardedVideo {
public:
    bool ready = true;
    platform::Event<> opening, closed;
    bool IsReady() override { return ready; }
    platform::Event<>& OnAdOpening() override { return opening; }
    platform::Event<>& OnAdClosed() override { return closed; }
    // Plays the whole video in one call: when Show returns, the close has been reported and the
    // reward given. The reward may be empty, as in the shared cooldown test.
    void Show(std::function<void()> reward) override {
        opening.Invoke();
        closed.Invoke();
        if (reward) reward();
    }
};

class TestBanner : public IBanner {
public:
    // Kept as an ordered list, so a test can check the sequence of calls across several
    // components.
    std::vector<std::string> calls;
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
};

class TestController : public IAdController {
public:
    bool initialized = true;
    // The ads start as null, and a test that leaves them so gets a controller without ads.
    TestInterstitial* interstitial = nullptr;
    TestRewarded* rewarded = nullptr;
    TestBanner* banner = nullptr;
    platform::Event<> onInitialized;
    platform::Event<>& OnInitialized() override { return onInitialized; }
    bool IsInitialized() override { return initialized; }
    IBanner* Banner() override { return banner; }
    IInterstitial* Interstitial() override { return interstitial; }
    IRewardedVideo* RewardedVideo() override { return rewarded; }
    void FinishInitialization() {
        // The flag is set before the event, so a listener that asks IsInitialized gets true.
        initialized = true;
        onInitialized.Invoke();
    }
};

/// A fresh manager, a clock the test moves, and the settings of a content folder of its own.
class AdsManagerTest : public ::testing::Test {
protected:
    // The clock is installed before any test calls Initialize, because the initial interval counts
    // from the manager's creation. The lambda reads `now` through `this`, so a later Advance takes
    // effect at once. The bare config leaves the intervals at their defaults, 20 s regular and 120
    // s initial. The banner stays null until a test sets one.
    void SetUp() override {
        AdsManager::ResetForTests();
        platform::LocalClock::Set([this] { return now; });
        UseConfig(R"({"type": "AdsConfig"})");
        controller.interstitial = &interstitial;
        controller.rewarded = &rewarded;
    }
    // The clock lambda points into this fixture, so it is removed before the fixture is destroyed.
    // Dropping the config makes the next test load its own.
    void TearDown() override {
        AdsManager::ResetForTests();
        platform::LocalClock::Set({});
        AdsConfig::SetInstance(nullptr);
    }
    /// Loads "AdsConfig" from a folder holding only `json`.
    void UseConfig(const std::string& json) {
        // Process id plus counter gives each call a folder of its own. A test that calls this
        // again after SetUp gets the next number and does not read the earlier file.
        static int n = 0;
        const auto dir = std::filesystem::temp_directory_path() / ("ads_core_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(dir / "resources");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the config is loaded from it.
        std::ofstream(dir / "resources" / "AdsConfig.json") << json;
        // Runs for each test in the process while the registry is global, so the registration is
        // guarded.
        if (platform::TypeRegistry::Global().Once("zarvo-ads")) RegisterZarvoAdsTypes(platform::TypeRegistry::Global());
        platform::SetContentDir(dir);
        // The cached config has to go after the folder changes; otherwise Instance would keep
        // returning the settings read before. A failed assertion here leaves this helper, not the
        // calling test.
        AdsConfig::SetInstance(nullptr);
        ASSERT_NE(AdsConfig::Instance(), nullptr);
    }
    // Converts fractional seconds to clock ticks, so 119.9 keeps its fraction. A negative value
    // moves the clock back.
    void Advance(double seconds) { now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); }

    Clock::time_point now = Clock::from_time_t(1798147800);  // 2026-12-24, evening
    TestInterstitial interstitial;
    TestRewarded rewarded;
    TestController controller;
    platform::LogCapture log;
};

// The first interstitial waits for the initial interval from the manager's creation; each
// later one for the regular interval from the last close. The threshold itself counts as
// off cooldown.
struct IntervalCase {
    bool afterFirstClose;
    // Seconds since the manager's creation, or since the close when `afterFirstClose` is set.
    double elapsed;
    bool ready;
};
class InterstitialInterval : public AdsManagerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(InterstitialInterval, FollowsTheInitialThenTheRegularInterval) {
    AdsManager::Initialize(controller);
    AdsManager& manager = *AdsManager::Instance();
    if (GetParam().afterFirstClose) {
        // 500 s is well past the initial interval, which shows that the count restarts at the
        // close. With 19 s more the clock stands at 519 s, long enough from creation, yet the
        // manager must answer no because just 19 of the 20 s since the close have passed.
        Advance(500);
        interstitial.Watch();
        EXPECT_EQ(manager.InterstitialShow(), 1);
    }
    Advance(GetParam().elapsed);
    EXPECT_EQ(manager.IsInterstitialReady(), GetParam().ready);
}
// 119.9 catches an elapsed time rounded to whole seconds, which would reach 120 too early.
INSTANTIATE_TEST_SUITE_P(AdsManager, InterstitialInterval,
                         ::testing::Values(IntervalCase{false, 119.0, false}, IntervalCase{false, 119.9, false},
                                           IntervalCase{false, 120.0, true}, IntervalCase{true, 19.0, false},
                                           IntervalCase{true, 20.0, true}));

// The line names the reasons separately: the ad was set to not ready, no time has passed since
// creation, and no rewarded video has closed. A ready answer has to stay silent, hence the cleared
// log before the second question.
TEST_F(AdsManagerTest, ANotReadyAnswerLogsTheThreeValues) {
    AdsManager::Initialize(controller);
    interstitial.ready = false;
    EXPECT_FALSE(AdsManager::Instance()->IsInterstitialReady());
    EXPECT_TRUE(log.Contains("ad ready False, on cooldown True, on shared cooldown False")) << log.Lines().back().text;
    log.Clear();
    interstitial.ready = true;
    Advance(120);
    EXPECT_TRUE(AdsManager::Instance()->IsInterstitialReady());
    EXPECT_TRUE(log.Lines().empty());
}

struct SharedCase {
    bool share;
    bool ready;
};
class SharedCooldown : public AdsManagerTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedCooldown, ARewardedVideoClosedFiveSecondsAgoHoldsTheInterstitialOnlyWhenShared) {
    // Replaces the config from SetUp, and does so before Initialize, so the manager is created
    // with this setting in place.
    UseConfig(std::string(R"({"type": "AdsConfig", "m_ShareCooldownWithRewardedVideo": )") +
              (GetParam().share ? "true" : "false") + "}");
    AdsManager::Initialize(controller);
    AdsManager& manager = *AdsManager::Instance();
    Advance(1000);  // the last interstitial closed long ago (the initial interval is over)
    // The fake closes the video inside Show, so the close is stamped at 1000 s and the question
    // below comes at 1005 s.
    manager.RewardedVideo()->Show(nullptr);
    EXPECT_EQ(manager.RewardedVideosWatched(), 1);
    Advance(5);
    EXPECT_EQ(manager.IsInterstitialReady(), GetParam().ready);
    if (GetParam().share) {
        // Ad ready and its own cooldown over: the shared cooldown alone is holding it back.
        EXPECT_TRUE(log.Contains("ad ready True, on cooldown False, on shared cooldown True"));
    }
}
INSTANTIATE_TEST_SUITE_P(AdsManager, SharedCooldown, ::testing::Values(SharedCase{true, false}, SharedCase{false, true}));

// The cooldown is worked out from the current clock at each question, and an earlier yes is not
// remembered. At 130 s the initial 120 s are over; 20 s back, 110 s have passed and the answer is
// no again.
TEST_F(AdsManagerTest, MovingTheClockBackLengthensTheCooldown) {
    AdsManager::Initialize(controller);
    Advance(130);
    EXPECT_TRUE(AdsManager::Instance()->IsInterstitialReady());
    Advance(-20);
    EXPECT_FALSE(AdsManager::Instance()->IsInterstitialReady());
}

TEST_F(AdsManagerTest, AnInitialisedControllerLeavesTheManagerReadyWhenInitializeReturns) {
    // Starts as true, so the test also fails if the event is not raised at all.
    bool instanceWhenRaised = true;
    // Subscribed before Initialize, because with a controller that is already up the event is
    // raised inside that call.
    AdsManager::OnInitialized.Add(this, [&] { instanceWhenRaised = AdsManager::Instance() != nullptr; });
    AdsManager::Initialize(controller);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_TRUE(AdsManager::Instance()->IsInitialized());
    EXPECT_FALSE(instanceWhenRaised);  // raised inside the set-up, before Instance was stored
}

TEST_F(AdsManagerTest, AControllerStillStartingIsWaitedForAndItsAdsCountedAfterwards) {
    controller.initialized = false;
    int raised = 0;
    AdsManager::OnInitialized.Add(this, [&] { ++raised; });
    // Instance is set on return even though the controller is still starting, so callers have to
    // ask IsInitialized and not just test for null.
    AdsManager::Initialize(controller);
    AdsManager& manager = *AdsManager::Instance();
    EXPECT_FALSE(manager.IsInitialized());
    interstitial.Watch();  // not subscribed yet: not counted
    EXPECT_EQ(manager.InterstitialShow(), 0);
    controller.FinishInitialization();
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(raised, 1);
    controller.onInitialized.Invoke();  // the set-up unsubscribed itself
    EXPECT_EQ(raised, 1);
    interstitial.Watch();
    // One, not two: the close from before the set-up is not added later, and the repeated event
    // did not subscribe the manager a second time.
    EXPECT_EQ(manager.InterstitialShow(), 1);
}

TEST_F(AdsManagerTest, ASecondInitializeIsAnErrorAndKeepsTheFirstManager) {
    AdsManager::Initialize(controller);
    AdsManager* first = AdsManager::Instance();
    // This controller has no ads, so getting the fixture's interstitial back below shows that the
    // first controller is still in use.
    TestController other;
    AdsManager::Initialize(other);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(first->Interstitial(), &interstitial);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, platform::LogLevel::Error);
    EXPECT_EQ(log.Lines().back().text, "AdsManager is already Initialized");
}

// After 1000 s both cooldowns are over, so the missing ad is the one reason left. A null ad counts
// as not ready and must not be dereferenced.
TEST_F(AdsManagerTest, AControllerWithoutAdsIsNeverReady) {
    TestController empty;
    AdsManager::Initialize(empty);
    Advance(1000);
    EXPECT_FALSE(AdsManager::Instance()->IsInterstitialReady());
    EXPECT_FALSE(AdsManager::Instance()->IsRewardedVideoReady());
    EXPECT_TRUE(log.Contains("ad ready False, on cooldown False, on shared cooldown False"));
}

TEST_F(AdsManagerTest, PaidAdsOfAdsWithoutPaidEventsIsEmptyAndStaysTheSameList) {
    controller.banner = nullptr;
    AdsManager::Initialize(controller);
    const auto& first = AdsManager::Instance()->PaidAds();
    EXPECT_TRUE(first.empty());
    TestBanner banner;
    controller.banner = &banner;  // the controller's objects change afterwards
    const auto& second = AdsManager::Instance()->PaidAds();
    // Compares addresses, not contents: the list is not rebuilt when the controller's ads change,
    // so a reference taken earlier still names the current list.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.empty());
}

// A negative argument means "leave as it is", while zero is a real interval. From the defaults 20
// and 120, {-1, 60} gives 20 and 60, and {0, -1} gives 0 and 120.
struct UpdateCase {
    int interval, initial;
    int expectedInterval, expectedInitial;
};
class UpdateInterval : public AdsManagerTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateInterval, ANegativeArgumentKeepsItsInterval) {
    AdsConfig& config = *AdsConfig::Instance();
    config.UpdateInterstitialInterval(GetParam().interval, GetParam().initial);
    EXPECT_EQ(config.InterstitialInterval(), GetParam().expectedInterval);
    EXPECT_EQ(config.InterstitialInitialInterval(), GetParam().expectedInitial);
}
INSTANTIATE_TEST_SUITE_P(AdsConfig, UpdateInterval, ::testing::Values(UpdateCase{-1, 60, 20, 60}, UpdateCase{0, -1, 0, 120}));

// With an interval of 0 the elapsed time may be 0 too, as reaching the threshold is enough, so the
// clock need not move after the close. The initial interval was kept, which is why 120 s must pass
// first.
TEST_F(AdsManagerTest, RemovingTheRegularCooldownShowsTheNextInterstitialRightAfterAClose) {
    AdsConfig::Instance()->UpdateInterstitialInterval(0, -1);
    AdsManager::Initialize(controller);
    Advance(120);
    interstitial.Watch();
    EXPECT_TRUE(AdsManager::Instance()->IsInterstitialReady());
}

// --- the library's components, over the test controller ---------------------------------

class AdsCoreComponentsTest : public AdsManagerTest {
protected:
    // The base goes first, so clock, config and registered types are in place before the engine is
    // set up.
    void SetUp() override {
        AdsManagerTest::SetUp();
        platform::InstallPlatform(engine);
    }
    // A member of the derived fixture, so it is destroyed before the base's controller and ads.
    platform::Engine engine;
};

TEST_F(AdsCoreComponentsTest, BannerBehaviourAppliesItsVisibilityWhenTheSceneStarts) {
    TestBanner banner;
    controller.banner = &banner;
    AdsManager::Initialize(controller);
    auto& shown = engine.GetWorld().CreateObject("Menu").AddComponent<BannerBehaviour>();
    auto& hidden = engine.GetWorld().CreateObject("Result").AddComponent<BannerBehaviour>();
    // Set after AddComponent and still honoured, because the component reads it when it starts in
    // the first frame. The empty call list below confirms that adding it does nothing yet.
    hidden.m_Visible = false;
    EXPECT_TRUE(banner.calls.empty());
    engine.Frame(1.0f / 60.0f);
    // Both components act in one frame, in the order their objects were created.
    EXPECT_EQ(banner.calls, (std::vector<std::string>{"Show", "Hide"}));
    (void)shown;
}

// Covers both ways in, the start of the scene and a direct ChangeState. Without a manager they
// have to return quietly, without even a log line.
TEST_F(AdsCoreComponentsTest, BannerBehaviourWithoutAManagerDoesNothing) {
    auto& b = engine.GetWorld().CreateObject("Menu").AddComponent<BannerBehaviour>();
    engine.Frame(1.0f / 60.0f);
    b.ChangeState(false);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdsCoreComponentsTest, InterstitialButtonClosesAtOnceOnCooldownAndAfterTheAdWhenReady) {
    AdsManager::Initialize(controller);
    auto& button = engine.GetWorld().CreateObject("Play Again").AddComponent<InterstitialButton>();
    EXPECT_NE(button.GetComponent<platform::Button>(), nullptr);  // the button it needs comes with it
    int closes = 0;
    button.OnClose.AddListener(this, [&] { ++closes; });

    button.Show();  // the initial interval runs: no ad, OnClose at once
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(interstitial.shows, 0);

    // Exactly the initial interval, so this time the button asks for an ad.
    Advance(120);
    button.Show();
    EXPECT_EQ(interstitial.shows, 1);
    EXPECT_EQ(closes, 1);  // not before the person closes the ad
    interstitial.Watch();
    EXPECT_EQ(closes, 2);
    // The ad events are raised again here, but the first Watch emptied `pending`. A button that
    // stayed subscribed after its own ad would push the count to 3.
    interstitial.Watch();  // a later close of another show does not raise it again
    EXPECT_EQ(closes, 2);
}

// Whatever waits for OnClose must go on even if ads were not started.
TEST_F(AdsCoreComponentsTest, InterstitialButtonWithoutAManagerClosesAtOnce) {
    auto& button = engine.GetWorld().CreateObject("Play Again").AddComponent<InterstitialButton>();
    int closes = 0;
    button.OnClose.AddListener(this, [&] { ++closes; });
    button.Show();
    EXPECT_EQ(closes, 1);
}

}  // namespace
