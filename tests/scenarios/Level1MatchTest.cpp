// A whole match of "Level 1": the clock, the end with everything paused and the result
// screen, the continue offer with thirty seconds of extra time, and a boost picked on the
// boost screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Level1Scene.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Currency.h"
#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/ui/GameOverScreen.h"

namespace {

using namespace level1;

struct EndCounter {
    explicit EndCounter(com::zarvo::cartbrawl::core::GameController& controller) : gc(controller) {
        gc.OnGameEnd.AddListener(this, [this] {
            ++ends;
            // Listeners of the end run after the characters were paused.
            pausedAtEnd = gc.IsPaused();
        });
    }
    ~EndCounter() { gc.OnGameEnd.RemoveListener(this); }
    com::zarvo::cartbrawl::core::GameController& gc;
    int ends = 0;
    bool pausedAtEnd = false;
};

std::vector<pr::ProductSpawner*> Spawners(const Level1Scene& s) { return s.ctx.World().FindAll<pr::ProductSpawner>(); }

int Spawned(const Level1Scene& s) {
    int n = 0;
    for (auto* spawner : Spawners(s)) n += spawner->SpawnCount();
    return n;
}

TEST(Level1Match, WhenTheClockRunsOutEverythingStopsAndTheResultShowsAndPaysTheTeamScore) {
    Level1Scene s;
    EndCounter end(s.Controller());
    ASSERT_EQ(s.Controller().GameTime(), 90);
    const float matchStart = s.StartMatch();
    s.GrabNearest();  // something to be seen on the panel: delivered below
    const bool home = s.RunTowards(s.Player()->DropArea()->GetTransform().Position(), 8.0f,
                                   [&] { return s.Grabber()->ProductsCarryingCount() == 0; });
    ASSERT_TRUE(home);
    s.ctx.StepSeconds(1.2f);
    const int score = s.PlayerScore()->Score();
    ASSERT_GT(score, 0);

    // Ten seconds left: the clock's number turns red.
    s.ctx.StepSeconds(matchStart + 80.5f - s.Now());
    EXPECT_EQ(s.LabelText("GameCountdown"), "10");
    const auto* clock = s.Named("GameCountdown").GetComponentInChildren<platform::TextLabel>(true);
    EXPECT_GT(clock->Color().r, 0.8f);
    EXPECT_LT(clock->Color().g, 0.4f);
    EXPECT_GT(Spawned(s), 20);  // the arena kept being supplied
    EXPECT_FALSE(s.Shown("Results"));
    EXPECT_EQ(end.ends, 0);

    s.ctx.StepSeconds(10.0f);
    EXPECT_EQ(end.ends, 1);
    EXPECT_TRUE(end.pausedAtEnd);
    EXPECT_TRUE(s.Controller().IsPaused());
    EXPECT_FALSE(s.Shown("GameCountdown"));
    // The first match makes no offer: the result shows at once, the in-match display goes.
    ASSERT_TRUE(s.Shown("Results"));
    EXPECT_FALSE(s.Shown("ContinueOffer"));
    EXPECT_FALSE(s.Shown("ScoreCounter"));
    EXPECT_EQ(s.LabelText("Team1"), "Team1: $ " + std::to_string(score));
    EXPECT_EQ(s.LabelText("Payout"), "+ $ " + std::to_string(score));
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), static_cast<float>(score));
    EXPECT_EQ(com::zarvo::cartbrawl::PlayerData::GamesPlayed(), 1);
    EXPECT_TRUE(s.Shown("PlayAgain"));
    const int value = s.Player()->DropArea()->ProductsValue();

    // Paused: the character ignores drags and no product appears any more.
    for (auto* spawner : Spawners(s)) EXPECT_TRUE(spawner->m_IsPaused);
    EXPECT_FALSE(s.InputComponent()->Enabled());
    const int spawned = Spawned(s);
    const glm::vec3 at = s.PlayerPosition();
    s.RunTowards(at + glm::vec3(0, 0, 8), 2.0f, [] { return false; });
    s.ctx.StepSeconds(5.0f);
    EXPECT_LT(Flat(s.PlayerPosition(), at), 0.05f);
    EXPECT_EQ(Spawned(s), spawned);
    EXPECT_EQ(end.ends, 1);
    // Nothing more was delivered (the score itself now reads the next match's multiplier).
    EXPECT_EQ(s.Player()->DropArea()->ProductsValue(), value);
    EXPECT_EQ(com::zarvo::cartbrawl::PlayerData::GamesPlayed(), 1);
}

TEST(Level1Match, TheWatchedOfferCountsThreeThenRunsThirtyMoreSecondsAndEndsOnTheResult) {
    // The local ad network as on a phone with a good connection: the video is there.
    platform::SimulatedAdSettings adSettings;
    adSettings.fill = 1.0f;
    platform::SimulatedAdNetwork& network = platform::SimulatedAdNetwork::InstallNew(adSettings);
    com::zarvo::ads::AdmobInitializer::ResetForTests();
    Level1Scene s;
    EndCounter end(s.Controller());
    s.StartMatch();
    // From the fourth match on the end makes the offer.
    com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(3);
    s.ctx.StepSeconds(90.1f);
    ASSERT_EQ(end.ends, 1);
    ASSERT_TRUE(s.Shown("ContinueOffer"));
    EXPECT_FALSE(s.Shown("Results"));

    s.Tap("Watch");
    // The rewarded video plays first, the match held under it; its reward continues the match.
    s.ctx.Step(2);
    ASSERT_TRUE(network.IsShowing());
    EXPECT_TRUE(s.Controller().IsPaused());
    for (int frame = 0; network.IsShowing() && frame < 60 * 60; ++frame) s.ctx.Step(1);
    ASSERT_FALSE(network.IsShowing());
    s.ctx.Step(1);
    EXPECT_FALSE(s.Shown("Watch"));
    ASSERT_TRUE(s.Shown("ResumeCountdown"));
    EXPECT_EQ(s.LabelText("ResumeCountdown"), "3");
    EXPECT_TRUE(s.Controller().IsPaused());
    s.ctx.StepSeconds(2.5f);
    EXPECT_EQ(s.LabelText("ResumeCountdown"), "1");
    EXPECT_TRUE(s.Controller().IsPaused());
    s.ctx.StepSeconds(0.6f);
    EXPECT_FALSE(s.Shown("ContinueOffer"));
    EXPECT_FALSE(s.Controller().IsPaused());
    ASSERT_TRUE(s.Shown("GameCountdown"));
    EXPECT_EQ(s.LabelText("GameCountdown"), "30");
    const float extraStart = s.Now();

    // The character runs again and the spawners supply again.
    const int spawned = Spawned(s);
    const glm::vec3 at = s.PlayerPosition();
    s.RunTowards(at + glm::vec3(0, 0, 8), 1.0f, [] { return false; });
    EXPECT_GT(Flat(s.PlayerPosition(), at), 2.0f);
    s.ctx.StepSeconds(extraStart + 29.5f - s.Now());
    EXPECT_EQ(s.LabelText("GameCountdown"), "1");
    EXPECT_GT(Spawned(s), spawned);
    EXPECT_EQ(end.ends, 1);

    s.ctx.StepSeconds(0.6f);
    EXPECT_EQ(end.ends, 2);
    EXPECT_TRUE(s.Controller().IsPaused());
    EXPECT_FALSE(s.InputComponent()->Enabled());
    // No second offer: the result, counted once for the whole match.
    EXPECT_FALSE(s.Shown("ContinueOffer"));
    s.ctx.StepSeconds(1.1f);
    EXPECT_TRUE(s.Shown("Results"));
    EXPECT_EQ(com::zarvo::cartbrawl::PlayerData::GamesPlayed(), 4);
}

// --- the boost screen (from the fourth match on) ----------------------------------------

struct BoostCase {
    const char* button;
    bool speed;
    bool carry;
};

class Level1Boost : public testing::TestWithParam<BoostCase> {};

TEST_P(Level1Boost, AChoiceOnTheBoostScreenLastsItsLengthFromTheMatchStart) {
    const BoostCase& c = GetParam();
    Level1Scene s(/*gamesPlayed=*/3);
    auto& speedBuff = BuffAsset("buffs/SpeedBuff");
    auto& carryBuff = BuffAsset("buffs/CarryBuff");

    s.TapAt({270, 480});
    ASSERT_TRUE(s.Shown("BuffScreen"));
    EXPECT_FALSE(s.Shown("StartCountdown"));  // the match waits for the choice
    s.ctx.StepSeconds(2.0f);
    EXPECT_FALSE(s.Shown("StartCountdown"));
    const float baseSpeed = s.Movement()->MaxSpeed();
    const float baseWeight = s.Grabber()->Parameters()->MaxWeight();

    s.Tap(c.button);
    EXPECT_FALSE(s.Shown("BuffScreen"));
    EXPECT_TRUE(s.Shown("StartCountdown"));
    EXPECT_EQ(speedBuff.IsActive(), c.speed);
    EXPECT_EQ(carryBuff.IsActive(), c.carry);
    s.ctx.StepSeconds(3.05f);
    const float matchStart = s.Now();

    const float speedBonus = c.speed ? speedBuff.Value() : 0.0f;
    const float carryBonus = c.carry ? carryBuff.Value() : 0.0f;
    EXPECT_FLOAT_EQ(s.Movement()->MaxSpeed(), baseSpeed + speedBonus);
    EXPECT_FLOAT_EQ(s.Grabber()->Parameters()->MaxWeight(), baseWeight + carryBonus);
    EXPECT_EQ(s.Shown("Content"), c.speed || c.carry);  // the boost display, top right
    const int length = c.speed ? speedBuff.Length() : carryBuff.Length();
    if (c.speed || c.carry) {
        EXPECT_EQ(s.LabelText("Seconds"), std::to_string(length));
    }

    // Still on one second before its length is up, gone right after.
    s.ctx.StepSeconds(matchStart + static_cast<float>(length) - 1.0f - s.Now());
    EXPECT_FLOAT_EQ(s.Movement()->MaxSpeed(), baseSpeed + speedBonus);
    EXPECT_FLOAT_EQ(s.Grabber()->Parameters()->MaxWeight(), baseWeight + carryBonus);
    s.ctx.StepSeconds(1.1f);
    EXPECT_FALSE(speedBuff.IsActive());
    EXPECT_FALSE(carryBuff.IsActive());
    EXPECT_FLOAT_EQ(s.Movement()->MaxSpeed(), baseSpeed);
    EXPECT_FLOAT_EQ(s.Grabber()->Parameters()->MaxWeight(), baseWeight);
    EXPECT_FALSE(s.Shown("Content"));
}

INSTANTIATE_TEST_SUITE_P(Choices, Level1Boost,
                         testing::Values(BoostCase{"SpeedButton", true, false}, BoostCase{"CarryButton", false, true},
                                         BoostCase{"NoBuffButton", false, false}),
                         [](const testing::TestParamInfo<BoostCase>& info) { return std::string(info.param.button); });

}  // namespace
