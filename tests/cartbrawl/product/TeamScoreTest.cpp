/*
 * Checks the path from a counted product to the score display: a drop area sums product values,
 * its TeamScore applies the level's multiplier and announces the change, and rows and the counter
 * show the result. Count feeds an area directly, so no throwing or flying is involved. Display
 * tests build the areas, rows and slots first, then step so that the components start, then count
 * products and follow the rows as they slide. Active team scores sit in a shared registry, which
 * is why cases that run in a loop deactivate their areas at the end.
 */
#include <gtest/gtest.h>

#include "ProductFixture.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/ui/ScoreCounter.h"
#include "cartbrawl/ui/TeamScoreItem.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace producttest {
namespace {

namespace ui = com::zarvo::cartbrawl::ui;

class TeamScoreTest : public ::testing::Test {
protected:
    // The preference store is a shared instance that outlasts a single test, so it is closed
    // before and after each one to keep state from leaking between them.
    TeamScoreTest() : ctx(kDt, Settings()), arena(ctx) { platform::PreferenceStore::CloseInstance(); }
    ~TeamScoreTest() override { platform::PreferenceStore::CloseInstance(); }

    void Count(product::DropArea& area, int value) {
        product::GrabbableProduct& p = arena.Product(arena.Kind(1.0f, value), {20.0f, 0.25f, 20.0f});
        // Both calls belong together: the product is assigned to the area and its drop is then
        // completed. Callers read the score right afterwards, without a step in between.
        area.AddProduct(&p);
        p.FinishDrop();
    }
    product::DropArea& Area(character::CharacterTeam::TeamType type, std::vector<float> multipliers = {}) {
        return arena.Area(arena.Team(type), {0.0f, 0.0f, 0.0f}, 0, 10, std::move(multipliers));
    }

    test::SceneTestContext ctx;
    Arena arena;
};

TEST_F(TeamScoreTest, ScoreIsTheLevelsMultiplierTimesTheCountedValueRoundedDown) {
    struct Case {
        std::vector<float> multipliers;
        int gamesPlayed;
        int score;
    };
    // The values 20 and 5 sum to 25, and the number of games played picks the multiplier: at 1 it
    // is 1.5, giving 37.5, which becomes 37.
    const Case cases[] = {
        {{1.0f, 1.5f, 2.0f}, 0, 25}, {{1.0f, 1.5f, 2.0f}, 1, 37}, {{1.0f, 1.5f, 2.0f}, 2, 50},
        {{1.0f, 1.5f, 2.0f}, 7, 50},  // later levels keep the last multiplier
        {{}, 3, 25},                  // no list: face value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "games played " << c.gamesPlayed);
        // Set before the area is created and stepped, so the score works with this level from the
        // start.
        com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(c.gamesPlayed);
        product::DropArea& area = Area(character::CharacterTeam::TeamType::Team1, c.multipliers);
        ctx.Step(1);
        Count(area, 20);
        Count(area, 5);
        EXPECT_EQ(area.TeamScore()->Score(), c.score);
        area.Object().SetActive(false);  // out of the registry for the next case
    }
}

TEST_F(TeamScoreTest, HugeValuesStopAtTheIntRangeInsteadOfWrapping) {
    struct Case {
        std::vector<int> values;
        std::vector<float> multipliers;
        int sum;
        int score;
    };
    // The largest 32-bit int.
    const int most = 2147483647;
    // Sum and score are limited separately: 1000000000 times 3 leaves the sum as it is, while the
    // score of 3000000000 stops at the maximum. Two times -most stops at the smallest int, written
    // as -most - 1 because negating 2147483648 would start from a literal that does not fit an
    // int.
    const Case cases[] = {
        {{most, 1}, {}, most, most},                  // the sum no longer wraps to a negative one
        {{most, most, most}, {}, most, most},
        {{1000000000}, {3.0f}, 1000000000, most},     // the multiplied score past the int range
        {{1000000000}, {1e30f}, 1000000000, most},
        {{-most, -most}, {}, -most - 1, -most - 1},
        {{7}, {1.5f}, 7, 10},                         // ordinary values as before
    };
    // With no games played the first multiplier in each list applies.
    com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        product::DropArea& area = Area(character::CharacterTeam::TeamType::Team1, c.multipliers);
        ctx.Step(1);
        for (int v : c.values) Count(area, v);
        EXPECT_EQ(area.ProductsValue(), c.sum);
        EXPECT_EQ(area.TeamScore()->Score(), c.score);
        area.Object().SetActive(false);
    }
}

TEST_F(TeamScoreTest, EveryCountedProductAnnouncesTheTeamsScoreThenEveryonesInThatOrder) {
    product::DropArea& area = Area(character::CharacterTeam::TeamType::Team1);
    ctx.Step(1);
    std::vector<std::string> heard;
    area.TeamScore()->OnScoreUpdated.Add(&heard, [&] { heard.push_back("team " + std::to_string(area.TeamScore()->Score())); });
    character::TeamScore::OnAnyScoreUpdated.Add(&heard, [&] { heard.push_back("any"); });
    Count(area, 4);
    Count(area, 6);
    // This event is static and outlives the test, while the handler refers to the local list; left
    // registered, it would write to a destroyed vector on the next score change.
    character::TeamScore::OnAnyScoreUpdated.RemoveAll(&heard);
    // The team's handler already reads the new total, 4 and then 4 + 6 = 10, so the score is
    // updated before either event fires.
    EXPECT_EQ(heard, (std::vector<std::string>{"team 4", "any", "team 10", "any"}));
}

TEST_F(TeamScoreTest, OnlyAPositiveLeadingScoreIsFirstAndTiesGoToTheEarlierTeam) {
    struct Case {
        int first, second;
        bool firstLeads, secondLeads;
    };
    // At 0 to 0 nobody leads, since a lead needs a score above zero. At 10 to 10 only the first
    // team leads, so two teams are never first at once.
    const Case cases[] = {{0, 0, false, false}, {10, 10, true, false}, {5, 20, false, true}, {0, 3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " vs " << c.second);
        product::DropArea& a = Area(character::CharacterTeam::TeamType::Team1);
        product::DropArea& b = Area(character::CharacterTeam::TeamType::Team2);
        ctx.Step(1);
        // A zero means that no product is counted, which leaves that team's score untouched.
        if (c.first) Count(a, c.first);
        if (c.second) Count(b, c.second);
        EXPECT_EQ(a.TeamScore()->IsFirst(), c.firstLeads);
        EXPECT_EQ(b.TeamScore()->IsFirst(), c.secondLeads);
        a.Object().SetActive(false);
        b.Object().SetActive(false);
    }
    // Deactivating the areas has to remove their scores from the static registry; leftovers would
    // compete for first place in later cases.
    EXPECT_TRUE(character::TeamScore::All.empty());
}

// Adds builders for rows and slots on top of the score fixture, whose Count and Area it reuses.
class ScoreDisplayTest : public TeamScoreTest {
protected:
    platform::RectTransform& Rect(const char* name, const glm::vec2& at, platform::SceneObject* parent = nullptr) {
        platform::SceneObject& o = arena.World().CreateObject(name, parent);
        auto& rect = o.AddComponent<platform::RectTransform>();
        rect.SetAnchoredPosition(at);
        return rect;
    }
    ui::TeamScoreItem& Item(character::TeamScore& score, const glm::vec2& at) {
        // The batch stays open until the score and both labels are assigned, so the row is fully
        // wired by the time it closes.
        arena.World().BeginBatch();
        platform::RectTransform& rect = Rect("Item", at);
        auto& item = rect.Object().AddComponent<ui::TeamScoreItem>();
        item.m_TeamScore = &score;
        item.m_PlayerName = &arena.World().CreateObject("Name", &rect.Object()).AddComponent<platform::TextLabel>();
        item.m_PlayerScore = &arena.World().CreateObject("Score", &rect.Object()).AddComponent<platform::TextLabel>();
        arena.World().EndBatch();
        return item;
    }
};

TEST_F(ScoreDisplayTest, ARowShowsTheTeamNameAndItsScore) {
    product::DropArea& area = Area(character::CharacterTeam::TeamType::Team3);
    ui::TeamScoreItem& item = Item(*area.GetComponent<character::TeamScore>(), {0.0f, 0.0f});
    ctx.Step(1);
    EXPECT_EQ(item.m_PlayerName->Text(), "Team3");
    EXPECT_EQ(item.m_PlayerScore->Text(), "$ 0");
    Count(area, 120);
    // The label follows the score at once, with no step after the count.
    EXPECT_EQ(item.m_PlayerScore->Text(), "$ 120");
}

TEST_F(ScoreDisplayTest, TheCounterKeepsTheActiveRowsAndSlidesThemIntoRankOrder) {
    std::vector<product::DropArea*> areas;
    std::vector<ui::TeamScoreItem*> items;
    for (int i = 0; i < 4; ++i) {
        areas.push_back(&Area(static_cast<character::CharacterTeam::TeamType>(i)));
        items.push_back(&Item(*areas.back()->GetComponent<character::TeamScore>(), {500.0f, 0.0f}));
    }
    // Switched off before the counter first runs, so the counter should drop this row and close
    // the gap: items 0, 2 and 3 take slots 0, 1 and 2.
    items[1]->Object().SetActive(false);
    platform::SceneObject& counterObject = arena.World().CreateObject("Counter");
    auto& counter = counterObject.AddComponent<ui::ScoreCounter>();
    std::vector<platform::RectTransform*> slots;
    for (int i = 0; i < 4; ++i) {
        slots.push_back(&Rect("Slot", {0.0f, 300.0f - 100.0f * static_cast<float>(i)}));
        counter.m_ScorePositions.emplace_back(slots.back());
    }
    for (ui::TeamScoreItem* item : items) counter.m_TeamScoreItem.emplace_back(item);
    ctx.Step(2);

    ASSERT_EQ(counter.m_TeamScoreItem.size(), 3u);
    auto at = [](ui::TeamScoreItem* item) { return item->GetComponent<platform::RectTransform>()->Position(); };
    // The rows began at x 500 and are already exactly in their slots after two steps, so the first
    // arrangement is not a slow slide. With all scores at 0 they keep their list order.
    EXPECT_EQ(at(items[0]), slots[0]->Position());
    EXPECT_EQ(at(items[2]), slots[1]->Position());
    EXPECT_EQ(at(items[3]), slots[2]->Position());

    Count(*areas[3], 50);  // the last row takes the lead
    ctx.Step(4);
    const glm::vec3 midway = at(items[3]);
    // Strictly between its old slot and the top one, which proves that the row travels and does
    // not jump.
    EXPECT_LT(midway.y, slots[0]->Position().y);
    EXPECT_GT(midway.y, slots[2]->Position().y);
    ctx.StepSeconds(0.6f);
    // Positions are compared exactly, so a slide must end on the slot itself and not merely close
    // to it.
    EXPECT_EQ(at(items[3]), slots[0]->Position());
    EXPECT_EQ(at(items[0]), slots[1]->Position());
    EXPECT_EQ(at(items[2]), slots[2]->Position());
}

TEST_F(ScoreDisplayTest, ARowClimbingPastOthersNeverCoversAnotherRow) {
    std::vector<product::DropArea*> areas;
    std::vector<ui::TeamScoreItem*> items;
    for (int i = 0; i < 4; ++i) {
        areas.push_back(&Area(static_cast<character::CharacterTeam::TeamType>(i)));
        items.push_back(&Item(*areas.back()->GetComponent<character::TeamScore>(), {300.0f, 0.0f}));
        // Rows are 44 high and the slots below are 50 apart, which leaves a gap of 6 between
        // resting rows. A row moving straight up the column would have to cross the others.
        items.back()->GetComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 44.0f});
    }
    platform::SceneObject& counterObject = arena.World().CreateObject("Counter");
    auto& counter = counterObject.AddComponent<ui::ScoreCounter>();
    std::vector<platform::RectTransform*> slots;
    for (int i = 0; i < 4; ++i) {
        slots.push_back(&Rect("Slot", {300.0f, 600.0f - 50.0f * static_cast<float>(i)}));
        counter.m_ScorePositions.emplace_back(slots.back());
    }
    for (ui::TeamScoreItem* item : items) counter.m_TeamScoreItem.emplace_back(item);
    ctx.Step(2);
    auto overlapping = [&]() -> std::string {
        for (std::size_t a = 0; a < items.size(); ++a)
            for (std::size_t b = a + 1; b < items.size(); ++b) {
                const platform::ScreenRect ra = items[a]->GetComponent<platform::RectTransform>()->ScreenRectangle();
                const platform::ScreenRect rb = items[b]->GetComponent<platform::RectTransform>()->ScreenRectangle();
                // The shared area of two rectangles runs from the larger of the minimums to the
                // smaller of the maximums. It counts as an overlap only if it exceeds 0.5 in both
                // directions, so touching edges and rounding are ignored.
                const glm::vec2 lo = glm::max(ra.min, rb.min), hi = glm::min(ra.max, rb.max);
                if (hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f)
                    return "rows " + std::to_string(a) + " and " + std::to_string(b);
            }
        return {};
    };
    ASSERT_EQ(overlapping(), "");
    // The last row takes the lead, then the new last one, then a row climbs while the
    // previous slide is still running.
    const std::pair<int, int> gains[] = {{3, 50}, {2, 80}, {1, 200}};
    for (const auto& [row, value] : gains) {
        Count(*areas[row], value);
        for (int frame = 0; frame < 20; ++frame) {
            ctx.Step(1);
            // Checked on every frame, because a collision in the middle of a slide would be gone
            // again once the rows are at rest.
            ASSERT_EQ(overlapping(), "") << "after the gain of row " << row << ", frame " << frame;
        }
    }
    ctx.StepSeconds(0.6f);
    EXPECT_EQ(items[1]->GetComponent<platform::RectTransform>()->Position(), slots[0]->Position());
    EXPECT_EQ(items[2]->GetComponent<platform::RectTransform>()->Position(), slots[1]->Position());
    EXPECT_EQ(items[3]->GetComponent<platform::RectTransform>()->Position(), slots[2]->Position());
    EXPECT_EQ(items[0]->GetComponent<platform::RectTransform>()->Position(), slots[3]->Position());
    ASSERT_EQ(overlapping(), "");
}

TEST_F(ScoreDisplayTest, ARowThatClimbsAgainFromTheLaneStaysOneLaneBesideTheColumn) {
    std::vector<product::DropArea*> areas;
    std::vector<ui::TeamScoreItem*> items;
    for (int i = 0; i < 4; ++i) {
        areas.push_back(&Area(static_cast<character::CharacterTeam::TeamType>(i)));
        items.push_back(&Item(*areas.back()->GetComponent<character::TeamScore>(), {300.0f, 0.0f}));
        items.back()->GetComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 44.0f});
    }
    platform::SceneObject& counterObject = arena.World().CreateObject("Counter");
    auto& counter = counterObject.AddComponent<ui::ScoreCounter>();
    for (int i = 0; i < 4; ++i) counter.m_ScorePositions.emplace_back(&Rect("Slot", {300.0f, 600.0f - 50.0f * static_cast<float>(i)}));
    for (ui::TeamScoreItem* item : items) counter.m_TeamScoreItem.emplace_back(item);
    ctx.Step(2);
    // Gives the rows distinct scores of 30, 20 and 10, with the fourth at 0, and the wait lets
    // them settle in that order.
    Count(*areas[0], 30);
    Count(*areas[1], 20);
    Count(*areas[2], 10);
    ctx.StepSeconds(0.6f);
    // The last row climbs to second place, and from the lane on to first.
    platform::RectTransform* climber = items[3]->GetComponent<platform::RectTransform>();
    // The slots share one x, so the first one gives the column from which sideways distance is
    // measured.
    const float column = counter.m_ScorePositions[0]->Position().x;
    float farthest = 0.0f;
    // A score of 15 lies between 20 and 10, so the row passes one other and has to swing out of
    // the column to do so.
    Count(*areas[3], 15);
    for (int frame = 0; frame < 12; ++frame) {
        ctx.Step(1);
        farthest = std::max(farthest, climber->Position().x - column);
    }
    // Guards the setup: if the row had not moved well out by now, the second climb would not test
    // a start from the lane.
    ASSERT_GT(farthest, 100.0f) << "the row should be out in the lane when it climbs again";
    // The total becomes 15 + 25 = 40, above the leader's 30, so a new climb begins before the
    // first one has settled.
    Count(*areas[3], 25);
    for (int frame = 0; frame < 40; ++frame) {
        ctx.Step(1);
        farthest = std::max(farthest, climber->Position().x - column);
    }
    // The maximum covers both climbs. If the second lane were measured from the row's current
    // place, more than 100 out, and not from the column, the row would end up over 300 away
    // instead of at most 208.
    EXPECT_LE(farthest, 200.0f + 8.0f + 0.01f);  // a row's width and the gap, once
    EXPECT_EQ(climber->Position(), counter.m_ScorePositions[0]->Position());
}

TEST_F(ScoreDisplayTest, OnlyThePlayersTeamRowShowsTheYouMarkAndEveryRowKeepsItsTeamName) {
    // The player belongs to Team2 on purpose, so a mark that simply went to the first team would
    // be caught.
    product::DropArea& mine = Area(character::CharacterTeam::TeamType::Team2);
    product::DropArea& theirs = Area(character::CharacterTeam::TeamType::Team1);
    ui::TeamScoreItem& myRow = Item(*mine.GetComponent<character::TeamScore>(), {0.0f, 0.0f});
    ui::TeamScoreItem& theirRow = Item(*theirs.GetComponent<character::TeamScore>(), {0.0f, -50.0f});
    // The marks are attached before the first step, so the rows find them when they start.
    for (ui::TeamScoreItem* row : {&myRow, &theirRow})
        row->m_YouMark = &arena.World().CreateObject("You", &row->Object());
    platform::SceneObject& player = arena.World().CreateObject("Player");
    // The player's team is taken from the score component of its area, so player and row refer to
    // the same team object.
    player.AddComponent<character::CharacterPlayer>().m_CharacterTeam = mine.GetComponent<character::TeamScore>()->CharacterTeam();
    ctx.Step(2);
    EXPECT_TRUE(myRow.IsPlayerTeam());
    EXPECT_FALSE(theirRow.IsPlayerTeam());
    EXPECT_TRUE(myRow.m_YouMark->ActiveSelf());
    EXPECT_FALSE(theirRow.m_YouMark->ActiveSelf());
    // The mark is an addition: the player's row still shows its team name and not a replacement
    // text.
    EXPECT_EQ(myRow.m_PlayerName->Text(), "Team2");
    EXPECT_EQ(theirRow.m_PlayerName->Text(), "Team1");
}

}  // namespace
}  // namespace producttest
