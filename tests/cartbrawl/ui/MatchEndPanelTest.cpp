/*
 * Checks which score the time's-up panel shows when a match ends. Scene writes a small level as
 * text, and Fixture creates it, lets it run for two steps and gives the two teams different
 * scores, so the number on the label tells which team the panel read. The tests then call Show and
 * read the labels by object id. They differ in whether the player's character is in the level,
 * since the panel finds the player's team through it.
 */
#include <string>

#include <gtest/gtest.h>

#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/ui/MatchEndPanel.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::ui::MatchEndPanel;
namespace pr = com::zarvo::cartbrawl::product;

namespace {

/// The panel (40) with its hidden content; two teams' drop areas (10: Team1, 11: Team2),
/// a cereal (30, worth 5) and a TV (31, worth 25); with `player`, the player's character of
/// Team2 (20).
std::string Scene(bool player) {
    // Team1's area comes first while the player belongs to Team2, so a panel that took the first
    // registered score would show 5 and not 25.
    std::string s = R"({"objects": [
      {"id": 1, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [30, 1, 30]}]},
      {"id": 10, "template": "DropArea", "position": [-8, 0, -8],
       "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team1"}}]},
      {"id": 11, "template": "DropArea", "position": [8, 0, 8],
       "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team2"}}]},
      {"id": 30, "template": "products/Cereal", "position": [-3, 0.3, 0]},
      {"id": 31, "template": "products/Tv", "position": [3, 0.3, 0]},
      {"id": 40, "name": "Panel", "components": [
        {"type": "MatchEndPanel", "m_Content": {"ref": 41}, "m_Title": {"ref": 42}, "m_Score": {"ref": 43}}]},
      {"id": 41, "name": "Content", "parent": 40, "active": false},
      {"id": 42, "name": "Title", "parent": 41, "components": [{"type": "TextLabel", "m_Text": "-"}]},
      {"id": 43, "name": "Score", "parent": 41, "components": [{"type": "TextLabel", "m_Text": "-"}]})";
    // The comma leads the optional object, so the list is valid with or without it.
    if (player)
        s += R"(,
      {"id": 20, "template": "Player", "position": [0, 0, -4], "overrides": [
        {"component": "CharacterPlayer", "m_CharacterTeam": {"asset": "teams/Team2"}, "m_DropArea": {"ref": 11}}]})";
    return s + "]}";
}

struct Fixture {
    explicit Fixture(bool player) {
        platform::PreferenceStore::CloseInstance();
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(Scene(player), "end-panel-fixture")->Create(ctx.World());
        // Runs the new objects for two frames before the drop areas are given anything to count.
        ctx.Step(2);
        // Each team has something counted: 5 for Team1, 25 for Team2.
        scene.Find(10)->GetComponent<pr::DropArea>()->ProductFinishedDrop(scene.Find(30)->GetComponent<pr::GrabbableProduct>());
        scene.Find(11)->GetComponent<pr::DropArea>()->ProductFinishedDrop(scene.Find(31)->GetComponent<pr::GrabbableProduct>());
        // The panel belongs to its scene object; this pointer is valid as long as the context
        // lives.
        panel = scene.Find(40)->GetComponent<MatchEndPanel>();
    }
    std::string Text(int id) { return scene.Find(id)->GetComponent<platform::TextLabel>()->Text(); }

    // Declared before the scene, so it exists when the constructor creates the scene in its world
    // and is destroyed after it.
    test::SceneTestContext ctx{0.02f};
    platform::SceneInstance scene;
    MatchEndPanel* panel = nullptr;
};

TEST(MatchEndPanel, ShowsTimesUpAndTheScoreOfThePlayersOwnTeamNotTheFirstRegistered) {
    Fixture f(/*player=*/true);
    ASSERT_FALSE(f.panel->IsShown());
    f.panel->Show();
    EXPECT_TRUE(f.panel->IsShown());
    EXPECT_EQ(f.Text(42), "TIME'S UP");
    EXPECT_EQ(f.Text(43), "$ 25");
    // The panel's fallback writes a log line, so none here means that the score was found the
    // regular way.
    EXPECT_EQ(f.ctx.Log().Count("[MatchEndPanel]"), 0);

    f.panel->Hide();  // extra time begins
    EXPECT_FALSE(f.panel->IsShown());
}

TEST(MatchEndPanel, WithoutAPlayersCharacterItSaysSoAndStillShowsTheEnd) {
    Fixture f(/*player=*/false);
    f.panel->Show();
    EXPECT_TRUE(f.panel->IsShown());
    EXPECT_EQ(f.Text(42), "TIME'S UP");
    // The teams have 5 and 25, so a 0 shows that the panel did not fall back to some other team's
    // score.
    EXPECT_EQ(f.Text(43), "$ 0");
    EXPECT_TRUE(f.ctx.Log().Contains("[MatchEndPanel] no team score of the player's character; showing 0"));
}

}  // namespace
