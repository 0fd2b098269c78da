// The end of a match on a small mall: the continue offer and its timing, the resume
// countdown and extra time, the result screen's ranking, win rule, tally and payout, the
// bonus result, and the faults a level's data can bring (missing rows, no player score,
// products still in the air).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Currency.h"
#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/ui/EndGameScreen.h"
#include "cartbrawl/ui/GameOverBonusScreen.h"
#include "cartbrawl/ui/GameOverScoreItem.h"
#include "cartbrawl/ui/GameOverScreen.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::PlayerData;
namespace pr = com::zarvo::cartbrawl::product;
namespace ui = com::zarvo::cartbrawl::ui;

namespace {

// The defaults describe a complete level with a row for each team. A test changes just the member
// it studies, so Load({.rows = 2}) still has three drop areas and the player's score.
struct Options {
    // Must not exceed 3, because Mall reads one entry of a three-entry corner table per team. It
    // must be at least 1 as well, since both result screens refer to object 10, the first drop
    // area.
    int teams = 3;                // drop areas Team1 (the player's), Team2, Team3
    // Rows take the ids from 41 up and their labels those from 141 up, so nine rows would collide
    // with object 49, the parent of the rows.
    int rows = 3;                 // result rows, for Team1 up
    // When false, the result screen's m_PlayerScore is written as null. The bonus result keeps its
    // own reference to the score either way.
    bool playerScore = true;      // the result screen knows the player team's score
};

/// "Fixture Mall": a controller whose end enables the offer, its match countdown, the
/// offer with its ring, decline button and resume countdown, the result screen with a row
/// per team, and the bonus result. Products lie ready to be counted.
std::string Mall(const Options& o) {
    // Objects refer to each other by id, and a reference may point to an object further down: the
    // controller's OnGameEnd names the offer, 20. The offer, both countdowns and both results
    // start inactive, so nothing of the end runs until a test or the controller enables it.
    std::string s = R"({"objects": [
      {"id": 1, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [40, 1, 40]}]},
      {"id": 2, "name": "Controller", "components": [{"type": "GameController", "m_GameTime": 60,
        "m_GameCountdown": {"ref": 3}, "OnGameEnd": [{"ref": 20, "method": "SetActive", "arg": true}]}]},
      {"id": 3, "name": "Clock", "active": false, "components": [{"type": "CountdownUI", "m_CounterLabel": {"ref": 4}}]},
      {"id": 4, "name": "ClockNumber", "parent": 3, "components": [{"type": "TextLabel"}]},
      {"id": 5, "name": "HUD"},
      {"id": 20, "name": "Offer", "active": false, "components": [{"type": "EndGameScreen", "m_GameController": {"ref": 2},
        "m_GameOverScreen": {"ref": 40}, "m_HUD": {"ref": 5}, "m_VideoCountdown": {"ref": 22}, "m_NoThanks": {"ref": 23},
        "m_Countdown": {"ref": 25}, "m_Content": {"ref": 21}}]},
      {"id": 21, "name": "OfferContent", "parent": 20},
      {"id": 22, "name": "Ring", "parent": 21, "components": [{"type": "Image", "m_FillMethod": "Radial360"}]},
      {"id": 23, "name": "NoThanks", "parent": 21, "active": false, "components": [{"type": "Button",
        "m_OnClick": [{"ref": 20, "component": "EndGameScreen", "method": "OpenGameOverScreen"}]}]},
      {"id": 25, "name": "ResumeCountdown", "parent": 20, "active": false, "components": [{"type": "CountdownUI", "m_CounterLabel": {"ref": 26}}]},
      {"id": 26, "name": "ResumeNumber", "parent": 25, "components": [{"type": "TextLabel"}]},
      {"id": 30, "template": "products/Cereal", "position": [-6, 0.3, 4]},
      {"id": 31, "template": "products/Tv", "position": [-3, 0.3, 4]},
      {"id": 32, "template": "products/Milk", "position": [0, 0.3, 4]},
      {"id": 33, "template": "products/Cereal", "position": [3, 0.3, 4]},
      {"id": 34, "template": "products/Soda", "position": [6, 0.3, 4]},
      {"id": 35, "template": "products/Cereal", "position": [0, 0.3, -4]},
      {"id": 40, "name": "Results", "active": false, "components": [{"type": "GameOverScreen",
        "m_Scores": [)";
    // The comma goes before each entry except the first, so two rows give {"ref": 41}, {"ref": 42}
    // and no rows give a valid empty list.
    for (int k = 0; k < o.rows; ++k) s += (k ? ", " : "") + std::string(R"({"ref": )") + std::to_string(41 + k) + "}";
    s += R"(], "m_PlayerScore": )" + std::string(o.playerScore ? R"({"ref": 10, "component": "TeamScore"})" : "null") + R"(,
        "m_ItensQuantity": [{"ref": 50}, {"ref": 51}, {"ref": 52}], "m_WinTitle": {"ref": 60}, "m_LoseTitle": {"ref": 61},
        "m_PlayAgainButton": {"ref": 62}, "m_BonusLevelButton": {"ref": 63}, "m_IncomeUpgrade": {"asset": "upgrades/IncomeUpgrade"},
        "m_Confetti": {"ref": 64}, "m_PayoutLabel": {"ref": 65}}]},
      {"id": 49, "name": "Rows", "parent": 40},)";
    // A row is two objects, the item itself and a label below it. For k = 1 these are 42, bound to
    // teams/Team2, and 142. Both end in a comma, which is valid because object 50 follows whatever
    // the number of rows.
    for (int k = 0; k < o.rows; ++k) {
        const std::string id = std::to_string(41 + k), label = std::to_string(141 + k), team = std::to_string(k + 1);
        s += R"({"id": )" + id + R"(, "name": "Row)" + team + R"(", "parent": 49, "components": [{"type": "GameOverScoreItem",
              "m_ScoreLabel": {"ref": )" + label + R"(}, "m_Team": {"asset": "teams/Team)" + team + R"("}}]},
            {"id": )" + label + R"(, "parent": )" + id + R"(, "components": [{"type": "TextLabel", "m_Text": "-"}]},)";
    }
    // The order of the children of 40 matters: Rows is child 0 and the three tallies are children
    // 1 to 3, and the tally test reads them by these indices because they have no names. An object
    // put under 40 ahead of them would shift the indices.
    s += R"(
      {"id": 50, "parent": 40, "components": [{"type": "ItemCollectCount", "m_ProductData": {"asset": "products/Cereal"}, "m_QuantityLabel": {"ref": 150}}]},
      {"id": 150, "parent": 50, "components": [{"type": "TextLabel"}]},
      {"id": 51, "parent": 40, "components": [{"type": "ItemCollectCount", "m_ProductData": {"asset": "products/Tv"}, "m_QuantityLabel": {"ref": 151}}]},
      {"id": 151, "parent": 51, "components": [{"type": "TextLabel"}]},
      {"id": 52, "parent": 40, "components": [{"type": "ItemCollectCount", "m_ProductData": {"asset": "products/GoldenBox"}, "m_QuantityLabel": {"ref": 152}}]},
      {"id": 152, "parent": 52, "components": [{"type": "TextLabel"}]},
      {"id": 60, "name": "Win", "parent": 40},
      {"id": 61, "name": "Lose", "parent": 40},
      {"id": 62, "name": "PlayAgain", "parent": 40, "active": false},
      {"id": 63, "name": "BonusLevel", "parent": 40},
      {"id": 64, "name": "Confetti", "parent": 40, "active": false, "components": [{"type": "ParticleEffect"}]},
      {"id": 65, "name": "Payout", "parent": 40, "components": [{"type": "TextLabel"}]},
      {"id": 70, "name": "BonusResults", "active": false, "components": [{"type": "GameOverBonusScreen",
        "m_PlayerScore": {"ref": 10, "component": "TeamScore"}, "m_PlayerScoreItem": {"ref": 71},
        "m_ItensQuantity": [{"ref": 50}], "m_IncomeUpgrade": {"asset": "upgrades/IncomeUpgrade"}, "m_PayoutLabel": {"ref": 73}}]},
      {"id": 71, "name": "BonusRow", "parent": 70, "components": [{"type": "GameOverScoreItem", "m_ScoreLabel": {"ref": 72},
        "m_Team": {"asset": "teams/Team1"}}]},
      {"id": 72, "parent": 71, "components": [{"type": "TextLabel"}]},
      {"id": 73, "name": "BonusPayout", "parent": 70, "components": [{"type": "TextLabel"}]})";
    const char* corners[] = {"[-12, 0, -12]", "[12, 0, -12]", "[12, 0, 12]"};
    // The comma leads here because the text before ends with object 73 and no comma. Team1 gets id
    // 10, the id that m_PlayerScore of both result screens refers to; other ids for the areas
    // would need those references changed too.
    for (int k = 0; k < o.teams; ++k)
        s += R"(,
      {"id": )" + std::to_string(10 + k) + R"(, "template": "DropArea", "position": )" + corners[k] +
             R"(, "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team)" + std::to_string(k + 1) +
             R"("}}]})";
    return s + "]}";
}

/// A build of one scene made from text, so the scene has a name for the log.
class OneScene : public platform::SceneSource {
public:
    explicit OneScene(std::string json) : m_json(std::move(json)) {}
    int Count() const override { return 1; }
    std::string NameAt(int) const override { return "Fixture Mall"; }
    int IndexOf(std::string_view name) const override { return name == "Fixture Mall" ? 0 : -1; }
    // The text is parsed anew for each load, which is why the source keeps it as a member. The
    // index is ignored, as there is a single scene.
    std::unique_ptr<platform::PreparedScene> Prepare(int) override { return platform::SceneData::FromString(m_json, "mall-fixture"); }

private:
    std::string m_json;
};

// Runs the mall in a test engine and looks its objects up by name. A test calls Load first, then
// counts products with Count or ProductFinishedDrop, then enables a screen by hand and checks what
// became visible, what was paid and what was logged. The helpers search the live scene at each
// call, so they stay correct after a second Load in the same test.
class EndScreens : public ::testing::Test {
protected:
    void Load(const Options& o = {}, int gamesPlayed = 0) {
        // Closed before anything is set, so that no store left open by an earlier test or an
        // earlier Load is still in use. For the same reason a test sets its upgrade level after
        // Load, not before.
        platform::PreferenceStore::CloseInstance();
        PlayerData::SetGamesPlayed(gamesPlayed);
        // Content comes before the scene, because the scene's text names templates and assets such
        // as products/Cereal and teams/Team1.
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        ctx.Engine().SetSceneSource(std::make_unique<OneScene>(Mall(o)));
        ctx.Engine().RequestSceneLoad(0);
        // A scene request is carried out during a step, so the objects cannot be looked up before
        // this. The further step gives the new scene a frame to run before the test touches it.
        ctx.Step(2);
    }
    void TearDown() override { platform::PreferenceStore::CloseInstance(); }

    // Finds inactive objects too, which the tests need: Results and Offer are looked up while
    // hidden in order to enable them. A wrong name throws with that name in the message, so the
    // test fails there and not on a null pointer.
    platform::SceneObject& Named(const std::string& name) const {
        platform::SceneObject* o = ctx.World().FindByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Asks for the state in the hierarchy, so an object whose parent is hidden counts as not
    // shown. Win has its own flag set from the start, yet it is not shown until Results is
    // enabled.
    bool Shown(const std::string& name) const { return Named(name).ActiveInHierarchy(); }
    // The label may sit on a child: Clock has none of its own, and its text comes from
    // ClockNumber.
    std::string Text(const std::string& name) const {
        return Named(name).GetComponentInChildren<platform::TextLabel>(true)->Text();
    }
    // Teams are numbered from 1 here and in the asset names, while the values of Type() start at
    // 0, hence the minus one. The search goes through the registered scores because the fixture
    // gives the drop areas no names.
    pr::DropArea& Area(int team) const {
        for (com::zarvo::cartbrawl::character::TeamScore* score : com::zarvo::cartbrawl::character::TeamScore::All)
            if (static_cast<int>(score->CharacterTeam()->Type()) == team - 1) return *score->CharacterDropArea();
        throw std::runtime_error("no area of team " + std::to_string(team));
    }
    // The index is a position in the list of registered products and not an object id: Product(1)
    // is the tv, object 31. Adding a product between the others in Mall would change what the
    // indices in the cases mean.
    pr::GrabbableProduct& Product(int index) const {
        int i = 0;
        for (pr::GrabbableProduct* p : pr::GrabbableProduct::All)
            if (i++ == index) return *p;
        throw std::runtime_error("no such product");
    }
    /// Counts products (by their order in the scene) for a team at once.
    void Count(int team, std::initializer_list<int> products) {
        // Hands each product straight to the area's finished-drop call, with no flight and no
        // engine step in between. The test of flying products uses DropOnDropArea instead, where
        // the score has to wait for the landing.
        for (int p : products) Area(team).ProductFinishedDrop(&Product(p));
    }
    ui::EndGameScreen& Offer() const { return *Named("Offer").GetComponent<ui::EndGameScreen>(); }
    ui::GameOverScreen& Result() const { return *Named("Results").GetComponent<ui::GameOverScreen>(); }
    // This is the whole balance of the wallet. The tests compare it with a single payout, so they
    // depend on the balance being 0 after Load.
    float Money() const { return Wallet::GetCurrency(Currency::MONEY); }
    com::zarvo::cartbrawl::core::GameController& Controller() const {
        return *Named("Controller").GetComponent<com::zarvo::cartbrawl::core::GameController>();
    }
    /// The rows of the result in their order on screen, as "name: text".
    std::vector<std::string> RowsOnScreen() const {
        // The result sorts by reordering the children of Rows, so reading them in sibling order
        // gives the ranking. The team's name is already part of the label's text, as in "Team1: $
        // 25".
        std::vector<std::string> out;
        for (platform::SceneObject* row : Named("Rows").Children())
            if (row->ActiveSelf()) out.push_back(row->GetComponentInChildren<platform::TextLabel>(true)->Text());
        return out;
    }

    // Mutable so that the const helpers can reach the world through it. The step of 1/60 s is part
    // of the offer test, which counts 300 frames for five seconds.
    mutable test::SceneTestContext ctx{1.0f / 60.0f};
};

// Products in scene order: 0 cereal 5, 1 tv 25, 2 milk 10, 3 cereal 5, 4 soda 7, 5 cereal 5.

struct RankCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and consist of
    // letters and digits.
    const char* name;
    // Indices for Product. No product appears twice within a case; equal scores come from
    // different goods, such as two cereals (5 + 5) against one milk (10).
    std::vector<int> team1, team2, team3;
    std::vector<std::string> rows;  // on screen, best first
    bool win;
};

class ResultRanking : public EndScreens, public ::testing::WithParamInterface<RankCase> {};

// The player is Team1. In TiedBelowTheTopLoses, Team1 and Team2 both have 10 and keep their order
// below Team3 with 25, and the player loses because 10 is not the top score. In TiedForFirstWins
// the same 10 is the top score, so the tie is a win. NobodyScored follows the same rule, with 0
// equal to 0.
TEST_P(ResultRanking, RowsSortBestFirstKeepingTiesInOrderAndATieForFirstIsAWin) {
    const RankCase& c = GetParam();
    Load();
    for (int p : c.team1) Area(1).ProductFinishedDrop(&Product(p));
    for (int p : c.team2) Area(2).ProductFinishedDrop(&Product(p));
    for (int p : c.team3) Area(3).ProductFinishedDrop(&Product(p));
    // With no product in the air the screen ranks, pays and counts while it is being enabled, so
    // the checks follow without a step.
    Named("Results").SetActive(true);
    EXPECT_EQ(RowsOnScreen(), c.rows);
    EXPECT_EQ(Result().Win(), c.win);
    // Both titles start active in the fixture, so the screen has to hide one of them.
    EXPECT_EQ(Shown("Win"), c.win);
    EXPECT_EQ(Shown("Lose"), !c.win);
    EXPECT_EQ(Shown("Confetti"), c.win);
    EXPECT_EQ(ctx.Log().Contains("PLAY CONFETTI"), c.win);
    // The fixture starts PlayAgain hidden and BonusLevel visible, the reverse of what is expected,
    // so neither of these two checks can pass on the initial state.
    EXPECT_TRUE(Shown("PlayAgain"));
    EXPECT_FALSE(Shown("BonusLevel"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultRanking,
    ::testing::Values(RankCase{"PlayerAhead", {1}, {2}, {4}, {"Team1: $ 25", "Team2: $ 10", "Team3: $ 7"}, true},
                      RankCase{"PlayerSecond", {2}, {1}, {4}, {"Team2: $ 25", "Team1: $ 10", "Team3: $ 7"}, false},
                      RankCase{"TiedBelowTheTopLoses", {2}, {0, 3}, {1}, {"Team3: $ 25", "Team1: $ 10", "Team2: $ 10"}, false},
                      RankCase{"TiedForFirstWins", {0, 3}, {2}, {4}, {"Team1: $ 10", "Team2: $ 10", "Team3: $ 7"}, true},
                      RankCase{"NobodyScored", {}, {}, {}, {"Team1: $ 0", "Team2: $ 0", "Team3: $ 0"}, true}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

struct PayCase {
    int incomeLevel;
    std::vector<int> products;
    // Income value times score, not rounded: level 1 with a tv and a milk pays 1.2 * (25 + 10) =
    // 42, and level 2 with one soda pays 1.4 * 7 = 9.8.
    float paid;
};

class ResultPayout : public EndScreens, public ::testing::WithParamInterface<PayCase> {};

// The order of the three writes is seen from inside the wallet's update event: at that moment the
// match count must still be 2 and the end event must not be in the log. Two finished matches make
// this the third, so the event has to say Level3; had the count been raised first, it would say
// Level4.
TEST_P(ResultPayout, PaysTheIncomeValueTimesTheScoreThenReportsThenCountsTheMatch) {
    const PayCase& c = GetParam();
    Load({}, 2);
    platform::PreferenceStore::Instance().SetInt("IncomeUpgrade", c.incomeLevel);
    for (int p : c.products) Area(1).ProductFinishedDrop(&Product(p));
    // What the wallet's save saw of the other two writes.
    int gamesPlayedAtPay = -1;
    // Starts with the wrong answer, as does the -1 above, so the test fails if the wallet's event
    // does not fire at all. That covers the case without products too: a payout of 0 must still
    // update the wallet.
    bool reportedAtPay = true;
    Wallet::OnWalletUpdated.Add(this, [&] {
        gamesPlayedAtPay = PlayerData::GamesPlayed();
        reportedAtPay = ctx.Log().Contains("[Analytics] GameEnd:");
    });
    Named("Results").SetActive(true);
    // The handler holds references to locals of this test, so it must be gone before they are.
    Wallet::OnWalletUpdated.Remove(this);
    EXPECT_FLOAT_EQ(Money(), c.paid);
    EXPECT_FLOAT_EQ(Result().Paid(), c.paid);
    EXPECT_EQ(gamesPlayedAtPay, 2);
    EXPECT_FALSE(reportedAtPay);
    // The end event still names the level of this match, so it came before the count.
    EXPECT_TRUE(ctx.Log().Contains("[Analytics] GameEnd:Level3:"));
    EXPECT_EQ(PlayerData::GamesPlayed(), 3);
}

// Income values by level: 1.0, 1.2, 1.4, 1.6, 1.8, 2.0.
INSTANTIATE_TEST_SUITE_P(Cases, ResultPayout,
                         ::testing::Values(PayCase{0, {1, 2}, 35.0f}, PayCase{1, {1, 2}, 42.0f}, PayCase{2, {4}, 9.8f},
                                           PayCase{5, {0}, 10.0f}, PayCase{3, {}, 0.0f}));

// The soda has no tally of its own but is part of the money: 5 + 25 + 5 + 7 = 42. The cereal
// counted for Team2 must not raise the player's tally to x3. The wallet receives 1.4 * 42 = 58.8,
// while the label shows 59.
TEST_F(EndScreens, TheTallyCountsEachKindInThePlayersAreaAndThePayoutShowsRounded) {
    Load();
    platform::PreferenceStore::Instance().SetInt("IncomeUpgrade", 2);  // 1.4
    Count(1, {0, 1, 3, 4});   // two cereals, a tv, a soda: 42
    Count(2, {5});
    Named("Results").SetActive(true);
    // Child 0 is Rows, so the tallies begin at 1.
    EXPECT_EQ(Named("Results").Children()[1]->GetComponentInChildren<platform::TextLabel>()->Text(), "x2");  // cereal
    EXPECT_EQ(Named("Results").Children()[2]->GetComponentInChildren<platform::TextLabel>()->Text(), "x1");  // tv
    EXPECT_EQ(Named("Results").Children()[3]->GetComponentInChildren<platform::TextLabel>()->Text(), "x0");  // golden
    EXPECT_FLOAT_EQ(Money(), 1.4f * 42.0f);
    EXPECT_EQ(Text("Payout"), "+ $ 59");
}

// The tv in the air decides the match: before it lands Team2 leads with 17 to 10, and afterwards
// the player has 10 + 25 = 35. Ranking or paying too early would give a loss and a payout of 10.
TEST_F(EndScreens, ProductsStillFlyingIntoAnAreaCountBeforeTheResultRanksAndPays) {
    Load();
    Count(1, {2});        // 10 already counted
    Count(2, {0, 3, 4});  // 17
    // Time is up while the player's last throw is in the air: it lands a second later.
    Product(1).DropOnDropArea(&Area(1));
    // Makes sure there is a flight to wait for; without one the screen would count at once and the
    // checks below would test something else.
    ASSERT_TRUE(Product(1).IsDropping());
    Named("Results").SetActive(true);
    EXPECT_FALSE(Result().HasCounted());
    EXPECT_FLOAT_EQ(Money(), 0.0f);
    EXPECT_EQ(PlayerData::GamesPlayed(), 0);
    ctx.StepSeconds(1.05f);
    ASSERT_TRUE(Result().HasCounted());
    EXPECT_FLOAT_EQ(Money(), 35.0f);
    EXPECT_EQ(RowsOnScreen(), (std::vector<std::string>{"Team1: $ 35", "Team2: $ 17", "Team3: $ 0"}));
    EXPECT_TRUE(Result().Win());
    EXPECT_EQ(PlayerData::GamesPlayed(), 1);
    EXPECT_EQ(Result().FinalScores().at("Team1"), 35);
}

// Team3 has 25 but no row, so it takes no part in the ranking: the player's 10 is the best of the
// two rows and wins. The log names both the scene and the team.
TEST_F(EndScreens, FewerRowsThanTeamsRankWhatThereIsAndNameTheScene) {
    Load({.teams = 3, .rows = 2});
    Count(1, {2});
    Count(3, {1});  // the team without a row has the most
    Named("Results").SetActive(true);
    EXPECT_EQ(RowsOnScreen(), (std::vector<std::string>{"Team1: $ 10", "Team2: $ 0"}));
    EXPECT_TRUE(Result().Win());
    EXPECT_TRUE(ctx.Log().Contains("[GameOverScreen] Fixture Mall: no result row for Team3"));
    EXPECT_EQ(PlayerData::GamesPlayed(), 1);
}

// A tv is counted for Team1, so the payout of 0 comes from the missing reference and not from an
// empty area. The player does not win either, although Team1 has the highest score. The match
// count still goes up, so the level order moves on.
TEST_F(EndScreens, WithoutThePlayersScoreTheResultPaysNothingNamesTheSceneAndStillCounts) {
    Load({.playerScore = false});  // and no player's character to find it through
    Count(1, {1});
    Named("Results").SetActive(true);
    EXPECT_TRUE(ctx.Log().Contains("[GameOverScreen] Fixture Mall: no score of the player's team; paying 0"));
    EXPECT_FLOAT_EQ(Money(), 0.0f);
    EXPECT_FALSE(Result().Win());
    EXPECT_EQ(PlayerData::GamesPlayed(), 1);
}

// Four finished matches make this the fifth, hence Level5 in the event. Team1 has 5 + 25 = 30, and
// 1.2 * 30 = 36.
TEST_F(EndScreens, TheBonusResultPaysThePlayersTeamAsAWin) {
    Load({}, 4);
    platform::PreferenceStore::Instance().SetInt("IncomeUpgrade", 1);
    Count(1, {0, 1});
    Count(2, {2, 4});
    Named("BonusResults").SetActive(true);
    const auto& bonus = *Named("BonusResults").GetComponent<ui::GameOverBonusScreen>();
    ASSERT_TRUE(bonus.HasCounted());
    EXPECT_TRUE(bonus.Win());
    EXPECT_EQ(Text("BonusRow"), "Team1: $ 30");
    EXPECT_FLOAT_EQ(Money(), 36.0f);
    EXPECT_EQ(Text("BonusPayout"), "+ $ 36");
    EXPECT_TRUE(ctx.Log().Contains("[Analytics] GameEnd:Level5:Win"));
    EXPECT_EQ(PlayerData::GamesPlayed(), 5);
}

// --- the continue offer ---------------------------------------------------------------

TEST_F(EndScreens, BeforeTheFourthMatchTheEndGoesStraightToTheResult) {
    // The last count without an offer is 2; the tests below load with 3, the first count that
    // brings it.
    for (int g : {0, 2}) {
        SCOPED_TRACE("GamesPlayed " + std::to_string(g));
        // The scene is loaded again for each count, because the pass before leaves the offer
        // hidden and the result open.
        Load({}, g);
        // The offer is enabled and at once turns itself off in favour of the result, all within
        // this call. HasShown stays false, since the player has not seen it.
        Named("Offer").SetActive(true);
        EXPECT_FALSE(Shown("Offer"));
        EXPECT_TRUE(Shown("Results"));
        EXPECT_FALSE(Shown("HUD"));
        EXPECT_FALSE(Offer().HasShown());
        EXPECT_EQ(PlayerData::GamesPlayed(), g + 1);
    }
}

TEST_F(EndScreens, TheRingDrainsFromTheEnablingFrameTheDeclineShowsAfterTwoSecondsTheResultAFrameAfterEmpty) {
    Load({}, 3);
    const float dt = ctx.Dt();
    Named("Offer").SetActive(true);
    EXPECT_TRUE(Offer().HasShown());
    const auto* ring = Named("Ring").GetComponent<platform::Image>();
    EXPECT_NEAR(ring->FillAmount(), (5.0f - dt) / 5.0f, 1e-4f);  // drained already in this frame
    // 1.9 s are 114 frames and the 0.2 s below are 12 more, which makes the 126 subtracted further
    // down. The enabling frame already counted as one, so the ring is empty after 299 steps and
    // not 300. The decline button is checked on both sides of its two seconds.
    ctx.StepSeconds(1.9f);
    EXPECT_FALSE(Shown("NoThanks"));
    ctx.StepSeconds(0.2f);
    EXPECT_TRUE(Shown("NoThanks"));
    // 300 frames of 1/60 s empty the ring; the frame after opens the result.
    ctx.Step(299 - 126);
    EXPECT_NEAR(ring->FillAmount(), 0.0f, 1e-3f);
    EXPECT_TRUE(Shown("Offer"));
    EXPECT_FALSE(Shown("Results"));
    ctx.Step(1);
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_TRUE(Shown("Results"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_EQ(PlayerData::GamesPlayed(), 4);
}

TEST_F(EndScreens, DecliningOpensTheResultAndALateRewardChangesNothing) {
    Load({}, 3);
    // Done by hand because the test enables the offer itself and the controller's own end has not
    // run. The game has to be paused for the check that a late reward does not resume it.
    Controller().PauseGame();
    Named("Offer").SetActive(true);
    ctx.StepSeconds(2.5f);
    Named("NoThanks").GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(Shown("Results"));
    EXPECT_FALSE(Shown("Offer"));
    Offer().ShowAdAndContinue();  // a video closed after the offer had gone
    // Longer than the resume countdown of three seconds, so one started by mistake would have
    // finished and shown the clock by now.
    ctx.StepSeconds(4.0f);
    EXPECT_TRUE(Controller().IsPaused());
    EXPECT_FALSE(Shown("Clock"));
    EXPECT_EQ(PlayerData::GamesPlayed(), 4);
}

TEST_F(EndScreens, AWatchedVideoCountsThreeResumesWithThirtySecondsAndTheNextEndGoesToTheResult) {
    Load({}, 3);
    Controller().PauseGame();
    Named("Offer").SetActive(true);
    ctx.StepSeconds(1.0f);
    Offer().ShowAdAndContinue();
    EXPECT_FALSE(Shown("OfferContent"));
    EXPECT_TRUE(Shown("ResumeCountdown"));
    EXPECT_EQ(Text("ResumeCountdown"), "3");
    Offer().ShowAdAndContinue();  // a second reward must not start a second count
    // 2.9 s and then 0.15 s enclose the end of the three-second count: still paused before it,
    // running after it.
    ctx.StepSeconds(2.9f);
    EXPECT_TRUE(Controller().IsPaused());
    EXPECT_FALSE(Shown("Clock"));
    ctx.StepSeconds(0.15f);
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_FALSE(Controller().IsPaused());
    ASSERT_TRUE(Shown("Clock"));
    EXPECT_EQ(Text("Clock"), "30");
    ctx.StepSeconds(29.9f);
    // Less than a tenth of a second remains and the clock still says 1, so it rounds the remaining
    // time up. The 30 seconds replace the level's own 60.
    EXPECT_EQ(Text("Clock"), "1");
    EXPECT_FALSE(Shown("Results"));
    ctx.StepSeconds(0.2f);
    // The end enabled the offer again, which has been shown: straight to the result.
    EXPECT_TRUE(Controller().IsPaused());
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_TRUE(Shown("Results"));
    EXPECT_FALSE(Shown("Clock"));
    // The offer was enabled twice, but the match is counted once, by the result screen.
    EXPECT_EQ(PlayerData::GamesPlayed(), 4);
}

}  // namespace
