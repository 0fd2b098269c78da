// The menu's pieces that follow the player's progress: the row of level markers, the
// upgrades panel, and objects hidden until enough matches were played.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/ui/LevelProgression.h"
#include "platform/data/SceneData.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::PlayerData;
using com::zarvo::cartbrawl::ui::LevelProgression;

namespace {

/// A row of five markers (object 10 + 10k: label +1, incompleted +2, completed +3), a menu
/// (80) with its upgrades panel (81), and an object shown from three matches on (90).
std::string MenuScene(bool showRowCompleted) {
    std::string levels, objects;
    for (int k = 0; k < 5; ++k) {
        // Marker k owns the ids from 10 + 10k: the last one takes 50 to 53, which stays below the
        // menu at 80.
        const int m = 10 + 10 * k;
        auto id = [&](int d) { return std::to_string(m + d); };
        // One pass builds two texts: the references that go into the component's m_Levels, and the
        // objects they point to, which follow the row in the object list.
        levels += std::string(k ? "," : "") + R"({"NumberLabel": {"ref": )" + id(1) + R"(}, "Incompleted": {"ref": )" + id(2) +
                  R"(}, "Completed": {"ref": )" + id(3) + "}}";
        objects += R"(, {"id": )" + std::to_string(m) + R"(, "parent": 1},
          {"id": )" + id(1) + R"(, "parent": )" + std::to_string(m) + R"(, "components": [{"type": "TextLabel", "m_Text": "-"}]},
          {"id": )" + id(2) + R"(, "parent": )" + std::to_string(m) + R"(},
          {"id": )" + id(3) + R"(, "parent": )" + std::to_string(m) + "}";
    }
    return R"({"objects": [
      {"id": 1, "name": "Row", "components": [{"type": "LevelProgression", "m_ShowRowCompleted": )" +
           std::string(showRowCompleted ? "true" : "false") + R"(, "m_Levels": [)" + levels + "]}]}" + objects + R"(,
      {"id": 80, "name": "Menu", "components": [{"type": "MenuScreen", "m_Upgrades": {"ref": 81}}]},
      {"id": 81, "name": "Upgrades", "parent": 80},
      {"id": 90, "name": "Boost Hint", "components": [{"type": "ObjectEnableStateByLevel", "m_MinGamesPlayed": 3}]}
    ]})";
}

// Builds the menu for one match count. The count is set before the scene is created and the step
// comes last, so the components already find it in their first frame. A test makes a new Menu for
// each count.
struct Menu {
    Menu(int gamesPlayed, bool showRowCompleted) {
        platform::PreferenceStore::CloseInstance();
        PlayerData::SetGamesPlayed(gamesPlayed);
        scene = platform::SceneData::FromString(MenuScene(showRowCompleted), "menu-fixture")->Create(ctx.World());
        ctx.Step(1);
    }
    ~Menu() { platform::PreferenceStore::CloseInstance(); }
    // The ids follow from MenuScene: the number of marker 2 is object 31, its open state 32 and
    // its tick 33.
    std::string Number(int k) const { return scene.Find(11 + 10 * k)->GetComponent<platform::TextLabel>()->Text(); }
    bool Ticked(int k) const { return scene.Find(13 + 10 * k)->ActiveSelf(); }
    bool Open(int k) const { return scene.Find(12 + 10 * k)->ActiveSelf(); }

    // Must stay ahead of the scene, whose objects live in this context's world.
    test::SceneTestContext ctx;
    platform::SceneInstance scene;
};

struct RowCase {
    int gamesPlayed;
    // Matters when the count is a multiple of five above zero: true keeps the finished row on
    // show, false moves on to the next.
    bool showRowCompleted;
    int first;   // the first marker's number
    int ticked;  // how many markers, from the first, are ticked
};

class LevelProgressionRows : public ::testing::TestWithParam<RowCase> {};

// With 7 matches finished, the first row of five is done, so the markers show 6 to 10 and two are
// ticked. With 5 finished, the row is either 6 to 10 with no tick or, with showRowCompleted, 1 to
// 5 fully ticked.
TEST_P(LevelProgressionRows, ShowFiveNumbersFromTheRowStartWithTheFinishedOnesTicked) {
    const RowCase& c = GetParam();
    Menu menu(c.gamesPlayed, c.showRowCompleted);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("marker " + std::to_string(k));
        EXPECT_EQ(menu.Number(k), std::to_string(c.first + k));
        EXPECT_EQ(menu.Ticked(k), k < c.ticked);
        EXPECT_NE(menu.Open(k), menu.Ticked(k));  // exactly one of the two shows
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelProgressionRows,
                         ::testing::Values(RowCase{0, false, 1, 0}, RowCase{0, true, 1, 0},   // a fresh install
                                           RowCase{5, false, 6, 0}, RowCase{5, true, 1, 5},   // the fifth just finished
                                           RowCase{7, false, 6, 2}, RowCase{7, true, 6, 2},   // either way
                                           RowCase{4, true, 1, 4}, RowCase{10, true, 6, 5}));

// After 12 matches two full rows lie behind, so the row starts at 11. At 10 the completed row 6 to
// 10 is kept, and one match later the flag makes no difference.
TEST(LevelProgression, TheRowIsFiveWideWhateverTheNumberOfMarkers) {
    EXPECT_EQ(LevelProgression::RowStart(12, false), 11);
    EXPECT_EQ(LevelProgression::RowStart(10, true), 6);
    EXPECT_EQ(LevelProgression::RowStart(11, true), 11);
}

// The panel needs two finished matches, so it is there for the third; 1 and 2 are the two sides of
// the limit.
TEST(MenuScreen, TheUpgradesPanelShowsFromTheThirdMatchOn) {
    for (int g : {0, 1, 2, 3}) {
        SCOPED_TRACE("GamesPlayed " + std::to_string(g));
        Menu menu(g, false);
        EXPECT_EQ(menu.scene.Find(81)->ActiveSelf(), g >= 2);
    }
}

// The limit is the fixture's m_MinGamesPlayed of 3, and a count equal to it is enough. The log
// line must be absent when the object stays visible.
TEST(ObjectEnableStateByLevel, HidesItsObjectWithALogLineUntilEnoughMatchesWerePlayed) {
    for (int g : {0, 2, 3, 5}) {
        SCOPED_TRACE("GamesPlayed " + std::to_string(g));
        Menu menu(g, false);
        EXPECT_EQ(menu.scene.Find(90)->ActiveSelf(), g >= 3);
        EXPECT_EQ(menu.ctx.Log().Contains("Disabling object Boost Hint"), g < 3);
    }
}

}  // namespace
