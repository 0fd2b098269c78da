// Playing "Level 1" with one finger: running, picking products up and slowing under their
// weight, delivering them home for money piles, the score and the crown.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Level1Scene.h"
#include "cartbrawl/character/CharacterCarryWeightPlayerBahaviour.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/MoneyPile.h"

namespace {

using namespace level1;

/// Money items a pile row should show for `value` units: each pile holds ten units per item
/// and fills before the next; a half item rounds to the even count.
int MoneyFor(const pr::DropArea& area, int value) {
    int items = 0;
    for (const auto& pile : area.m_MoneyPiles) {
        const int units = pile->Capacity() * pr::DropArea::c_CashToMoneyConversion;
        const int amount = std::min(units, value);
        if (amount <= 0) break;
        items += static_cast<int>(std::nearbyint(pile->Capacity() * static_cast<float>(amount) / static_cast<float>(units)));
        value -= amount;
    }
    return items;
}

int ShownMoney(const pr::DropArea& area) {
    int shown = 0;
    for (const auto& pile : area.m_MoneyPiles)
        if (pr::MoneyPile* p = pile.Get())
            for (const auto& money : p->m_Moneys)
                if (money.Get() && money.Get()->ActiveSelf()) ++shown;
    return shown;
}

TEST(Level1Play, TheStartControlStartsTheCountdownAndADragThenRunsTheCharacter) {
    Level1Scene s;
    ASSERT_TRUE(s.Shown("Tap To Start"));
    EXPECT_EQ(s.LabelText("Tap To Start"), "TAP TO START");
    const glm::vec3 start = s.PlayerPosition();

    // Before the match a drag moves nothing.
    s.RunTowards(start + glm::vec3(5, 0, 0), 0.5f, [] { return false; });
    EXPECT_LT(Flat(s.PlayerPosition(), start), 0.05f);

    s.TapAt({270, 480});
    EXPECT_FALSE(s.Shown("Tap To Start"));
    EXPECT_TRUE(s.Shown("StartCountdown"));
    EXPECT_EQ(s.LabelText("StartCountdown"), "3");
    s.ctx.StepSeconds(1.0f);
    EXPECT_EQ(s.LabelText("StartCountdown"), "2");
    EXPECT_FALSE(s.InputComponent()->Enabled());  // the start countdown still runs
    s.ctx.StepSeconds(2.05f);
    EXPECT_FALSE(s.Shown("StartCountdown"));
    EXPECT_TRUE(s.InputComponent()->Enabled());
    EXPECT_TRUE(s.Shown("GameCountdown"));
    EXPECT_EQ(s.LabelText("GameCountdown"), "90");

    // Drag to the right: the character turns and runs along world +x at its speed.
    const glm::vec3 from = s.PlayerPosition();
    float fastest = 0.0f;
    s.RunTowards([&] { return s.PlayerPosition() + glm::vec3(10, 0, 0); }, 1.0f, [&] {
        fastest = std::max(fastest, FlatSpeed(s.Body()->Velocity()));
        return false;
    });
    const glm::vec3 to = s.PlayerPosition();
    EXPECT_GT(to.x - from.x, 0.6f * s.Movement()->MaxSpeed() * 1.0f);
    EXPECT_LT(std::abs(to.z - from.z), 0.5f);
    EXPECT_NEAR(fastest, s.Movement()->Speed(), 0.05f);

    // Lifting the finger brakes the character to rest.
    s.ctx.StepSeconds(s.Movement()->TimeToStop() + 0.1f);
    EXPECT_LT(FlatSpeed(s.Body()->Velocity()), 1e-3f);
}

TEST(Level1Play, TouchingAProductStacksItAndTheCarriedWeightSlowsTheCharacter) {
    Level1Scene s;
    s.StartMatch();
    auto* movement = s.Movement();
    const float unladen = movement->MaxSpeed();
    ASSERT_FLOAT_EQ(movement->Speed(), unladen);
    const auto* weight = s.Player()->GetComponent<ch::CharacterCarryWeightPlayerBahaviour>();
    ASSERT_NE(weight, nullptr);
    const float maxWeight = s.Grabber()->Parameters()->MaxWeight();

    pr::GrabbableProduct* first = s.GrabNearest();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s.Grabber()->ProductsCarryingCount(), 1);
    const float w1 = first->Data()->Weight();
    EXPECT_FLOAT_EQ(movement->Speed(), unladen * (1.0f - weight->m_MaxVelocityPenalty * w1 / maxWeight));
    EXPECT_EQ(std::count(pr::GrabbableProduct::All.begin(), pr::GrabbableProduct::All.end(), first), 1);

    // The flight ends on top of the character, in the item holder.
    s.ctx.StepSeconds(0.7f);
    EXPECT_EQ(first->Object().Parent(), &s.Grabber()->ItensHolder()->Object());
    EXPECT_FALSE(first->IsGrabbing());
    EXPECT_GT(first->GetTransform().Position().y, 1.0f);

    // A second one slows it further; running now tops out at the lowered speed.
    pr::GrabbableProduct* second = s.GrabNearest();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(s.Grabber()->ProductsCarryingCount(), 2);
    const float laden = movement->Speed();
    EXPECT_FLOAT_EQ(laden, unladen * (1.0f - weight->m_MaxVelocityPenalty * (w1 + second->Data()->Weight()) / maxWeight));
    EXPECT_LT(laden, unladen * (1.0f - weight->m_MaxVelocityPenalty * w1 / maxWeight));
    // Over the last half second of a straight run the character covers what that speed
    // allows (the swaying stack tugs at it, so single frames vary).
    std::vector<glm::vec3> path;
    s.RunTowards([&] { return s.PlayerPosition() + glm::vec3(0, 0, 10); }, 1.5f, [&] {
        path.push_back(s.PlayerPosition());
        return false;
    });
    ASSERT_GT(path.size(), 30u);
    const float average = Flat(path.back(), path[path.size() - 26]) / (25 * kDt);
    EXPECT_NEAR(average, laden, 0.25f);
}

TEST(Level1Play, TheOwnDropAreaTakesTheStackAndAboutASecondLaterTheScoreMoneyAndCrownShowIt) {
    Level1Scene s(/*gamesPlayed=*/1);  // the second match: its multiplier applies
    s.StartMatch();
    ch::TeamScore* score = s.PlayerScore();
    ASSERT_NE(score, nullptr);
    const pr::DropArea& home = *s.Player()->DropArea();
    ASSERT_EQ(score->CharacterDropArea(), &home);
    const float multiplier = score->ProductValueOnThisLevel();
    ASSERT_GT(multiplier, 1.0f);
    ASSERT_FALSE(s.Player()->m_Crown->ActiveSelf());

    s.GrabNearest();
    s.GrabNearest();
    s.ctx.StepSeconds(0.6f);
    ASSERT_GE(s.Grabber()->ProductsCarryingCount(), 2);

    // Run home; remember what was carried up to the moment the stack leaves.
    std::vector<pr::GrabbableProduct*> carried;
    const bool delivered = s.RunTowards(home.GetTransform().Position(), 8.0f, [&] {
        if (s.Grabber()->ProductsCarryingCount() == 0) return true;
        carried = s.Grabber()->CarryingProducts();
        return false;
    });
    ASSERT_TRUE(delivered);
    const float droppedAt = s.Now();
    int value = 0;
    for (pr::GrabbableProduct* p : carried) {
        EXPECT_EQ(p->DropArea(), &home);
        EXPECT_TRUE(p->IsDropping());
        value += p->Data()->Value();
    }
    EXPECT_EQ(score->Score(), 0);  // thrown, not counted yet
    EXPECT_EQ(s.LabelText("TeamScoreItem1"), "Team1");

    s.ctx.StepSeconds(0.9f);
    EXPECT_EQ(score->Score(), 0);
    s.ctx.StepSeconds(0.2f);
    ASSERT_LT(s.Now() - droppedAt, 1.2f);
    EXPECT_EQ(score->Score(), static_cast<int>(std::floor(multiplier * static_cast<float>(value))));
    EXPECT_EQ(home.ProductsValue(), value);
    for (pr::GrabbableProduct* p : carried) {
        EXPECT_FALSE(p->Object().ActiveSelf());
        EXPECT_EQ(std::count(pr::GrabbableProduct::All.begin(), pr::GrabbableProduct::All.end(), p), 0);
    }
    // The row of the player's team, the crown over the leader, the piles at home.
    EXPECT_EQ(s.Named("TeamScoreItem1").GetComponentsInChildren<platform::TextLabel>(true).back()->Text(),
              "$ " + std::to_string(score->Score()));
    EXPECT_TRUE(score->IsFirst());
    EXPECT_TRUE(s.Player()->m_Crown->ActiveSelf());
    s.ctx.StepSeconds(1.0f);
    ASSERT_GT(MoneyFor(home, value), 0);
    EXPECT_EQ(ShownMoney(home), MoneyFor(home, value));
    const auto* rival = s.ScoreOf(ch::CharacterTeam::TeamType::Team2);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(ShownMoney(*rival->CharacterDropArea()), 0);
}

}  // namespace
