/*
 * Checks how a money pile turns a share between 0 and 1 into visible items, how they appear over
 * time, and that the number shown does not go down. Each test gets a pile from a freshly built
 * drop area, adds a share, steps the clock and counts the active items. The waits matter, because
 * items after the first are revealed over later frames.
 */
#include <gtest/gtest.h>

#include "ProductFixture.h"

namespace producttest {
namespace {

class MoneyPileTest : public ::testing::Test {
protected:
    MoneyPileTest() : ctx(kDt, Settings()), arena(ctx) {}

    // Builds a new team and area per call, so the cases of one test do not share a pile.
    product::MoneyPile& Pile(int items) {
        product::DropArea& area =
            arena.Area(arena.Team(character::CharacterTeam::TeamType::Team1), {0.0f, 0.0f, 0.0f}, 1, items);
        return *area.m_MoneyPiles[0];
    }

    test::SceneTestContext ctx;
    Arena arena;
};

TEST_F(MoneyPileTest, ShowsTheRoundedShareOfItsItems) {
    // (fraction, items shown of 10): halves round to the even neighbour
    const std::pair<float, int> cases[] = {{0.25f, 2}, {0.35f, 4}, {0.45f, 4}, {0.04f, 0}, {0.06f, 1}, {1.0f, 10}};
    for (const auto& [fraction, shown] : cases) {
        product::MoneyPile& pile = Pile(10);
        ctx.Step(1);
        pile.AddMoney(fraction);
        // Long enough for ten items to appear one after another.
        ctx.StepSeconds(1.0f);
        EXPECT_EQ(ShownItems(pile), shown) << fraction;
        EXPECT_EQ(pile.IsFull(), fraction == 1.0f) << fraction;
    }
}

TEST_F(MoneyPileTest, ItemsPopUpOneByOneAndGrowToFullSize) {
    product::MoneyPile& pile = Pile(10);
    ctx.Step(1);
    pile.AddMoney(0.3f);
    EXPECT_EQ(ShownItems(pile), 1);  // the first appears at once
    platform::SceneObject& first = *pile.m_Moneys[0];
    EXPECT_GT(first.GetTransform().LocalScale().x, 0.0f);
    EXPECT_LT(first.GetTransform().LocalScale().x, 1.0f);
    // Two frames bring the second item but not yet the third, so the reveal is spread over time.
    ctx.Step(2);  // 0.0625 s
    EXPECT_EQ(ShownItems(pile), 2);
    ctx.StepSeconds(0.5f);
    EXPECT_EQ(ShownItems(pile), 3);
    // Exact equality: the growth has to end on 1 itself, not close to it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pile.m_Moneys[i]->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(MoneyPileTest, AFullPileIgnoresLaterCallsAndASmallerShareHidesNothing) {
    product::MoneyPile& pile = Pile(4);
    ctx.Step(1);
    pile.AddMoney(0.5f);
    ctx.StepSeconds(0.5f);
    // A quarter of 4 is one item, fewer than the two on show, and both must stay.
    pile.AddMoney(0.25f);
    ctx.StepSeconds(0.5f);
    EXPECT_EQ(ShownItems(pile), 2);
    pile.AddMoney(1.0f);
    ctx.StepSeconds(0.5f);
    EXPECT_TRUE(pile.IsFull());
    // Hiding an item by hand makes a repeated call visible: if the full pile reacted to it, the
    // item would come back and the count would be 4.
    pile.m_Moneys[3]->SetActive(false);
    pile.AddMoney(1.0f);
    ctx.StepSeconds(0.5f);
    EXPECT_EQ(ShownItems(pile), 3);
}

}  // namespace
}  // namespace producttest
