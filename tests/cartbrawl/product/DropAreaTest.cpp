/*
 * Checks how a drop area turns finished drops into a running total, a label, piles of money and an
 * update event. Tests build areas and products through the shared arena and mostly skip the throw,
 * calling AddProduct and then FinishDrop as a landed product would. The total and label change at
 * once, while the piles need stepped time to fill, so tests let the context run before counting
 * the items shown.
 */
#include <gtest/gtest.h>

#include "ProductFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace producttest {
namespace {

class DropAreaTest : public ::testing::Test {
protected:
    DropAreaTest() : ctx(kDt, Settings()), arena(ctx) { arena.Floor(); }

    /// Counts a product of `value` in `area` the way a finished throw does.
    product::GrabbableProduct& Count(product::DropArea& area, int value) {
        // Placed far from the areas, so the product can be counted only by the calls below and not
        // by touching one.
        product::GrabbableProduct& p = arena.Product(arena.Kind(1.0f, value), {20.0f, 0.25f, 20.0f});
        // The order matters: AddProduct ties the product to the area, and FinishDrop then makes it
        // count.
        area.AddProduct(&p);
        p.FinishDrop();
        return p;
    }

    test::SceneTestContext ctx;
    Arena arena;
};

TEST_F(DropAreaTest, NothingIsCountedBeforeTheDropFinishes) {
    product::DropArea& area = arena.Area(arena.Team(character::CharacterTeam::TeamType::Team1), {0.0f, 0.0f, 0.0f});
    product::GrabbableProduct& p = arena.Product(arena.Kind(1.0f, 5), {20.0f, 0.25f, 20.0f});
    ctx.Step(2);
    area.AddProduct(&p);
    // A product on its way is neither listed nor paid until its drop finishes.
    EXPECT_TRUE(area.DroppedProducts().empty());
    EXPECT_EQ(area.ProductsValue(), 0);
    p.FinishDrop();
    EXPECT_EQ(area.ProductsValue(), 5);
}

TEST_F(DropAreaTest, EachCountedProductUpdatesTheLabelAndBumpsTheTag) {
    product::DropArea& area = arena.Area(arena.Team(character::CharacterTeam::TeamType::Team1), {0.0f, 0.0f, 0.0f});
    ctx.Step(2);
    int updates = 0;
    area.OnProductCountUpdated.Add(&updates, [&updates] { ++updates; });
    // Each label shows the sum so far: 5, then 5 + 5 = 10, then 10 + 20 = 30.
    const std::pair<int, const char*> steps[] = {{5, "$ 5"}, {5, "$ 10"}, {20, "$ 30"}};
    for (const auto& [value, label] : steps) {
        Count(area, value);
        EXPECT_EQ(area.m_ValueLabel->Text(), label);
    }
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(area.DroppedProducts().size(), 3u);
}

TEST_F(DropAreaTest, ProductsOfNoValueStillShowTheLabel) {
    // The last argument is the number of money piles the area gets.
    product::DropArea& area = arena.Area(arena.Team(character::CharacterTeam::TeamType::Team1), {0.0f, 0.0f, 0.0f}, 1);
    ctx.Step(2);
    Count(area, 0);
    ctx.StepSeconds(1.0f);
    EXPECT_EQ(area.m_ValueLabel->Text(), "$ 0");
    EXPECT_EQ(ShownItems(*area.m_MoneyPiles[0]), 0);
}

struct PileCase {
    std::vector<int> values;  // counted one after another
    int firstPile;            // items shown, of 10
    int secondPile;
};

// One item stands for 10 of value and a pile holds 10 items, so 130 makes 13 items: 10 in the
// first pile and 3 in the second. Items come from the running total and not from single products,
// so 90 and then 40 gives the same picture. A total of 250 would need 25 items, but two piles show
// only 20.
TEST_F(DropAreaTest, MoneyPilesFillInOrderFromTheRunningTotal) {
    const PileCase cases[] = {
        {{130}, 10, 3},
        {{25}, 2, 0},       // 2.5 items round to the even 2
        {{35}, 4, 0},       // 3.5 round to 4
        {{20, 20, 20}, 6, 0},
        {{90, 40}, 10, 3},  // the second product tops up the first pile and starts the next
        {{250}, 10, 10},    // beyond the last pile: only the label knows
    };
    float x = 0.0f;
    for (const PileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first value " << c.values.front());
        product::DropArea& area = arena.Area(arena.Team(character::CharacterTeam::TeamType::Team1), {x, 0.0f, 0.0f}, 2);
        // Areas of earlier cases stay in the scene, so each new one stands 5 further along.
        x += 5.0f;
        ctx.Step(2);
        int total = 0;
        for (int value : c.values) {
            Count(area, value);
            total += value;
            // A short gap, so that the next product is counted shortly after the last one, as in
            // play.
            ctx.StepSeconds(0.2f);
        }
        // Gives the piles time to finish filling before their items are counted.
        ctx.StepSeconds(1.0f);
        EXPECT_EQ(ShownItems(*area.m_MoneyPiles[0]), c.firstPile);
        EXPECT_EQ(ShownItems(*area.m_MoneyPiles[1]), c.secondPile);
        EXPECT_EQ(area.m_ValueLabel->Text(), "$ " + std::to_string(total));
    }
}

TEST_F(DropAreaTest, ACountedProductTakenAwayLeavesTheListButNotThePiles) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    product::DropArea& area = arena.Area(team, {0.0f, 0.0f, 0.0f}, 1);
    Runner runner = arena.MakeRunner({8.0f, 1.0f, 8.0f}, nullptr, &arena.Limits(0, 0.0f));
    ctx.Step(2);
    product::GrabbableProduct& p = Count(area, 30);
    ctx.StepSeconds(1.0f);
    int updates = 0;
    // Added after the product was counted, so the single update expected below comes from taking
    // it away.
    area.OnProductCountUpdated.Add(&updates, [&updates] { ++updates; });
    p.Object().SetActive(true);
    runner.grabber->AddProducts({&p});
    // Only the list shrinks. The money earned stays, so the label keeps 30 and the pile its 30 /
    // 10 = 3 items.
    EXPECT_TRUE(area.DroppedProducts().empty());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(area.m_ValueLabel->Text(), "$ 30");
    EXPECT_EQ(ShownItems(*area.m_MoneyPiles[0]), 3);
}

TEST_F(DropAreaTest, TheAreaTakesItsTeamFromItsScoreAndPaintsItselfInItsColour) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team4);
    product::DropArea& area = arena.Area(team, {0.0f, 0.0f, 0.0f});
    ctx.Step(1);
    // Compares addresses: the area and its score must share the very same team object, not an
    // equal one.
    EXPECT_EQ(area.CharacterTeam(), &team);
    EXPECT_EQ(area.TeamScore()->CharacterTeam(), &team);
    EXPECT_EQ(area.m_AreaMark->Color(), team.Color());
}

}  // namespace
}  // namespace producttest
