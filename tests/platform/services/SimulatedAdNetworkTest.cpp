/*
 * Drives a simulated ad network step by step and checks what its ads report and what appears on
 * screen. Loading and showing are requests: listeners hear of them at a later Advance or scene
 * step, so the tests move time on between a call and its check. Fill, latency and seed are set by
 * hand to make the outcome repeatable. The overlay test installs its network globally for the
 * scene to run, and takes it out again at the end.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/ContentDir.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdOverlayPresenter.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

namespace {
using namespace platform;

TEST(SimulatedAdSettings, OverridesApplyAllOrNothing) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    // The row "fill=0,speed=3" has a valid pair in front of an unknown one. The whole text must be
    // refused, so fill keeps its default even though it was read first.
    for (const Case c : {Case{"fill=0,init_delay=2", ""}, Case{"", ""}, Case{"autoclose=off,drop_close=1,error=Try later", ""},
                         Case{"fill=1.5", "ad network setting fill: \"1.5\" is not a valid value"},
                         Case{"latency=-1", "ad network setting latency: \"-1\" is not a valid value"},
                         Case{"fill=0,speed=3", "unknown ad network setting \"speed\""}, Case{"fill", "\"fill\" is not KEY=VALUE"}}) {
        SCOPED_TRACE(c.text);
        SimulatedAdSettings s;
        EXPECT_EQ(s.Apply(c.text), c.error);
        if (*c.error) {
            EXPECT_FLOAT_EQ(s.fill, SimulatedAdSettings{}.fill);  // nothing changed
        }
    }
    SimulatedAdSettings s;
    // The space in "Try later" belongs to the value, as pairs are split at commas.
    ASSERT_EQ(s.Apply("fill=0,init_delay=2,error=Try later"), "");
    EXPECT_FLOAT_EQ(s.fill, 0.0f);
    EXPECT_FLOAT_EQ(s.initDelay, 2.0f);
    EXPECT_EQ(s.error, "Try later");
}

TEST(SimulatedAdNetwork, ASeededNetworkFillsTheSameLoadsAgain) {
    auto fills = [](std::uint64_t seed) {
        SimulatedAdSettings settings;
        // At one half the random draw decides each load; at 0 or 1 the seed would make no
        // difference. With no latency, Advance(0) is enough to finish a load.
        settings.fill = 0.5f;
        settings.latency = 0.0f;
        settings.seed = seed;
        SimulatedAdNetwork network(settings);
        std::vector<bool> out;
        auto ad = network.CreateInterstitialAd("unit");
        for (int i = 0; i < 16; ++i) {
            ad->LoadAd({});
            network.Advance(0.0f);
            out.push_back(ad->IsLoaded());
        }
        return out;
    };
    EXPECT_EQ(fills(7), fills(7));
    // Sixteen even draws would agree by chance about once in 65536 pairs of seeds. Both seeds are
    // fixed, so the result does not change from run to run.
    EXPECT_NE(fills(7), fills(8));
}

TEST(SimulatedAdNetwork, NotificationsWaitForTheNextPassBetweenFrames) {
    SimulatedAdSettings settings;
    settings.fill = 1.0f;
    settings.latency = 0.5f;
    SimulatedAdNetwork network(settings);
    auto ad = network.CreateRewardedAd("unit");
    std::vector<std::string> heard;
    // The address of `heard` serves as the listener's key; the lambdas refer to it, so it must
    // outlive the notifications.
    ad->OnAdLoaded.Add(&heard, [&] { heard.push_back("loaded"); });
    ad->OnAdOpening.Add(&heard, [&] { heard.push_back("opening"); });
    ad->OnUserEarnedReward.Add(&heard, [&] { heard.push_back("reward"); });
    ad->OnAdClosed.Add(&heard, [&] { heard.push_back("closed"); });
    ad->LoadAd({});
    // 0.4 of the 0.5 latency has passed, so nothing is due; the next 0.1 completes it.
    network.Advance(0.4f);
    EXPECT_TRUE(heard.empty());
    network.Advance(0.1f);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded"}));
    ad->Show();
    EXPECT_TRUE(network.CoversScreen());
    EXPECT_EQ(heard.size(), 1u);  // nothing inside the call
    // A pass of zero length delivers "opening" without using up any of the ad's running time, so
    // the next step can cover the full length.
    network.Advance(0.0f);
    network.Advance(settings.rewardedLength);  // to the end: reward, then it closes by itself
    network.Advance(0.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_FALSE(network.CoversScreen());
    ad->Destroy();
    // Asking for a reward after Destroy() must not reach the old listeners, which are still
    // registered in this test.
    network.EarnReward();
    network.Advance(0.0f);
    EXPECT_EQ(heard.size(), 4u);  // a destroyed ad hears nothing more
}

// In a window the ad is a card over everything: "Advertisement", a bar filling over its
// length, and a close button that comes after a few seconds; a banner is a strip at its position.
TEST(AdOverlayPresenter, TheCardFillsItsBarAndItsCloseButtonClosesTheAd) {
    test::SceneTestContext ctx;
    SetContentDir(CARTBRAWL_SOURCE_CONTENT);
    SimulatedAdSettings settings;
    settings.fill = 1.0f;
    settings.latency = 0.0f;
    // Without this the ad would close by itself at its end, and the click could not be shown to be
    // the cause.
    settings.autoClose = false;
    SimulatedAdNetwork& network = SimulatedAdNetwork::InstallNew(settings);
    // The network takes ownership below; the raw pointer is kept for looking inside and is good as
    // long as the network keeps this presenter.
    auto* presenter = new AdOverlayPresenter();
    network.SetPresenter(std::unique_ptr<AdPresenter>(presenter));
    auto ad = network.CreateInterstitialAd("unit");
    int closes = 0;
    ad->OnAdClosed.Add(&closes, [&] { ++closes; });
    ad->LoadAd({});
    ctx.Step();
    ad->Show();
    AdOverlay* card = presenter->Overlay();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Object().KeepAlive());
    std::vector<std::string> texts;
    // Passing true takes in inactive objects as well, since the close button is not showing yet.
    for (auto* label : card->Object().GetComponentsInChildren<TextLabel>(true)) texts.push_back(label->Text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Advertisement"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "×"), texts.end());
    ctx.StepSeconds(1.5f);
    // Time moves in whole frames, so the bar may be slightly off the exact share; 0.02 allows for
    // that.
    EXPECT_NEAR(card->m_Progress->FillAmount(), 1.5f / settings.interstitialLength, 0.02f);
    EXPECT_FALSE(card->m_CloseButton->ActiveSelf());
    // Together with the 1.5 seconds before, this comes to closeAfter + 0.1, just past the moment
    // the button appears.
    ctx.StepSeconds(settings.closeAfter - 1.4f);
    ASSERT_TRUE(card->m_CloseButton->ActiveSelf());
    card->m_CloseButton->GetComponent<Button>()->Click();
    ctx.Step(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(presenter->Overlay(), nullptr);

    auto banner = network.CreateBannerView("banner", AdSize::Banner(), AdPosition::Top);
    banner->LoadAd({});
    ctx.Step();
    SceneObject* strip = presenter->Banner(banner->Id());
    ASSERT_NE(strip, nullptr);
    const RectTransform* rect = strip->Children().at(0)->GetComponent<RectTransform>();
    // Anchor (0.5, 1) is the middle of the top edge, with y counted upwards.
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.5f, 1.0f));
    banner->Hide();
    EXPECT_EQ(presenter->Banner(banner->Id()), nullptr);
    EXPECT_EQ(network.VisibleBanners(), 0);
    // Leaves no network installed for the tests that follow. `network` and `presenter` must not be
    // used after this.
    AdNetwork::Install(nullptr);
}

}  // namespace
