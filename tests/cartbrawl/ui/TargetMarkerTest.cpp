/*
 * Checks the two screen-edge markers, one for special products and one for the strongest rival
 * team, in a small match scene built from JSON. Each test builds a Markers fixture, sets up a
 * situation by moving the camera, spawning or counting products and starting the clock, then steps
 * a frame and looks at which scene objects are active. The step matters: the markers' own answers,
 * such as CanShow(), can change at once, but their objects are switched during the frame. Objects
 * are looked up by their scene ids, so the numbers in the tests are those of kScene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "cartbrawl/ui/RivalPlayerMarker.h"
#include "cartbrawl/ui/SpecialProductMarker.h"
#include "platform/core/Math.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneTestContext.h"

namespace ui = com::zarvo::cartbrawl::ui;
namespace pr = com::zarvo::cartbrawl::product;
namespace ch = com::zarvo::cartbrawl::character;

namespace {

// The match controller (1); the player (20, Team1, home 10) and two rival teams' drop areas (11: Team2 off screen to
// the north, 12: Team3); a special spawner (30) dropping into a box beside the player; the
// match clock (40); the special marker (50..52) and the rival marker (60..64). The products
// 70 (cereal, 5) and 71, 72 (TVs, 25 each) are there to be counted.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "GameController", "components": [{"type": "GameController"}]},
  {"id": 2, "name": "Main Camera", "tag": "MainCamera", "position": [0, 13, -7.5], "rotation": [58, 0, 0],
   "components": [{"type": "Camera"}]},
  {"id": 3, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [200, 1, 200]}]},
  {"id": 10, "name": "Home", "template": "DropArea", "position": [-4, 0, -2],
   "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team1"}}]},
  {"id": 11, "name": "North", "template": "DropArea", "position": [0, 0, 40],
   "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team2"}}]},
  {"id": 12, "name": "East", "template": "DropArea", "position": [40, 0, 0],
   "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team3"}}]},
  {"id": 20, "template": "Player", "position": [0, 0, 0], "overrides": [{"component": "CharacterPlayer", "m_DropArea": {"ref": 10}}]},
  {"id": 30, "name": "Special Spawner", "components": [{"type": "ProductSpawner", "m_InitialSpawnDelay": 999,
    "m_SpawnIntervals": [999], "m_ProductsToSpawn": [{"template": "SpecialProduct"}], "m_AreasToSpawn": [{"ref": 31}]}]},
  {"id": 31, "name": "Box", "parent": 30, "position": [2, 1, 1], "components": [{"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [0.1, 0.1, 0.1]}]},
  {"id": 40, "name": "Clock", "components": [{"type": "CountdownUI"}]},
  {"id": 50, "name": "Special", "components": [{"type": "Canvas"}, {"type": "SpecialProductMarker",
    "m_SpecialProductSpawner": {"ref": 30}, "m_Marker": {"ref": 51}, "m_MarketPivot": {"ref": 52},
    "m_Player": {"ref": 20, "component": "CharacterPlayer"}}]},
  {"id": 51, "name": "SpecialMarker", "parent": 50, "components": [
    {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [70, 70]}]},
  {"id": 52, "name": "SpecialPivot", "parent": 51, "components": [{"type": "RectTransform"}]},
  {"id": 60, "name": "Rival", "components": [{"type": "Canvas"}, {"type": "RivalPlayerMarker",
    "m_Marker": {"ref": 61}, "m_MarkerImage": {"ref": 62, "component": "Image"}, "m_MarketPivot": {"ref": 62},
    "m_GoldenCrown": {"ref": 63}, "m_SilverCrown": {"ref": 64}, "m_GameCountdown": {"ref": 40, "component": "CountdownUI"}}]},
  {"id": 61, "name": "RivalMarker", "parent": 60, "components": [
    {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [70, 70]}]},
  {"id": 62, "name": "RivalPivot", "parent": 61, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"id": 63, "name": "Golden", "parent": 61, "active": false},
  {"id": 64, "name": "Silver", "parent": 61, "active": false},
  {"id": 70, "template": "products/Cereal", "position": [-20, 0.3, -20]},
  {"id": 71, "template": "products/Tv", "position": [-22, 0.3, -20]},
  {"id": 72, "template": "products/Tv", "position": [-24, 0.3, -20]}
]})";

// Builds the scene afresh for each test, or for each pass of a loop, and keeps pointers to the
// components the tests use. They point into the world held by ctx, so they are good only as long
// as this struct lives.
struct Markers {
    Markers() {
        // Preferences and screen size are process-wide, so both are put back first; the border
        // position checked below depends on the screen width.
        platform::PreferenceStore::CloseInstance();
        platform::Screen::ResetSize();
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "marker-fixture")->Create(ctx.World());
        ctx.Step(2);
        special = scene.Find(50)->GetComponent<ui::SpecialProductMarker>();
        rival = scene.Find(60)->GetComponent<ui::RivalPlayerMarker>();
        spawner = scene.Find(30)->GetComponent<pr::ProductSpawner>();
        player = scene.Find(20)->GetComponent<ch::CharacterPlayer>();
    }
    bool Shown(int id) const { return scene.Find(id)->ActiveSelf(); }
    pr::DropArea* Area(int id) const { return scene.Find(id)->GetComponent<pr::DropArea>(); }
    // Reports the product to the area as dropped, without anyone carrying it there. The area is
    // then credited with its value, for example 25 for product 71.
    void Count(int area, int product) {
        Area(area)->ProductFinishedDrop(scene.Find(product)->GetComponent<pr::GrabbableProduct>());
    }
    pr::GrabbableProduct* Spawn() {
        // The scene gives the spawner a delay and an interval of 999 seconds, so in these short
        // tests products come from this call and not from its timer.
        pr::GrabbableProduct* p = spawner->SpawnProduct();
        p->GetComponent<platform::Rigidbody>()->SetIsKinematic(true);  // it stays where it appeared
        return p;
    }
    /// Sets the match clock running for `seconds`.
    ui::CountdownUI* Clock(int seconds) {
        auto* clock = scene.Find(40)->GetComponent<ui::CountdownUI>();
        // The callback for the end of the countdown does nothing: the tests stop the match through
        // the controller instead.
        clock->StartCountdown(seconds, [] {});
        return clock;
    }

    // Declared before scene, so the world is built first and destroyed last. Frames are 0.02 s
    // long, 50 to a second.
    test::SceneTestContext ctx{0.02f};
    platform::SceneInstance scene;
    ui::SpecialProductMarker* special = nullptr;
    ui::RivalPlayerMarker* rival = nullptr;
    pr::ProductSpawner* spawner = nullptr;
    ch::CharacterPlayer* player = nullptr;
};

TEST(SpecialProductMarker, HiddenWhileTheProductIsOnScreenAtTheBorderPointingAtItWhenItIsNot) {
    Markers m;
    EXPECT_FALSE(m.Shown(51));
    pr::GrabbableProduct* product = m.Spawn();
    // No frame has run since the spawn: the marker learns of the product during the spawn call
    // itself.
    EXPECT_EQ(m.special->ProductTracking(), product);
    m.ctx.Step();
    EXPECT_FALSE(m.Shown(51));  // beside the player, in plain sight

    // The camera swings away to the left: the product is off screen to the right.
    m.scene.Find(2)->GetTransform().SetPosition({-30, 13, -7.5f});
    m.ctx.Step();
    ASSERT_TRUE(m.Shown(51));
    auto* rect = m.scene.Find(51)->GetComponent<platform::RectTransform>();
    // The marker stops 70 units short of the right edge, which is its own size in the scene.
    EXPECT_NEAR(rect->Position().x, platform::Screen::Width() - 70.0f, 0.5f);
    const platform::Camera* camera = platform::Camera::Main();
    const glm::vec3 t = camera->WorldToScreenPoint(product->GetTransform().Position());
    const glm::vec3 p = camera->WorldToScreenPoint(m.player->GetTransform().Position());
    // The direction from player to product on the screen, in degrees, less 90 because the unturned
    // pivot points up. A product straight above gives 90 - 90 = 0; one directly to the right gives
    // 0 - 90 = -90, a quarter turn clockwise.
    const float expected = std::atan2(t.y - p.y, t.x - p.x) * 57.29578f - 90.0f;
    const float pivot = platform::ToEulerDegrees(m.scene.Find(52)->GetTransform().LocalRotation()).z;
    // The same direction can be written as -90 or 270, so both angles are brought into 0 to 360
    // before they are compared. The expected angle can go as low as -270, and adding 720 keeps it
    // positive for fmod.
    EXPECT_NEAR(std::fmod(pivot + 360.0f, 360.0f), std::fmod(expected + 720.0f, 360.0f), 0.01f);
}

TEST(SpecialProductMarker, TwoInARowAreTrackedOldestFirstAndTheSecondAfterThePlayerTookTheFirst) {
    Markers m;
    m.scene.Find(2)->GetTransform().SetPosition({-30, 13, -7.5f});  // both off screen
    pr::GrabbableProduct* first = m.Spawn();
    pr::GrabbableProduct* second = m.Spawn();
    // Both are listed as soon as they are spawned, before a frame has run, and the older one is
    // tracked.
    EXPECT_EQ(m.special->ProductsToTrack().size(), 2u);
    EXPECT_EQ(m.special->ProductTracking(), first);
    m.ctx.Step();
    EXPECT_TRUE(m.Shown(51));

    m.player->ProductGrabber()->CarryProduct(first, true);
    EXPECT_EQ(m.special->ProductTracking(), first);  // resolved at the end of the frame
    m.ctx.Step();
    // The frame drops the carried product from the list and moves on to the next oldest. The
    // marker stays up, since that one is off screen too.
    EXPECT_EQ(m.special->ProductTracking(), second);
    EXPECT_EQ(m.special->ProductsToTrack().size(), 1u);
    EXPECT_TRUE(m.Shown(51));

    // The player takes the second as well: nothing left to point at.
    m.player->ProductGrabber()->CarryProduct(second, true);
    m.ctx.Step();
    EXPECT_EQ(m.special->ProductTracking(), nullptr);
    EXPECT_FALSE(m.Shown(51));
}

// One ranking situation: which products are counted to which areas, the rival area the marker must
// then choose, and whether it wears the golden crown or the silver one.
struct RankCase {
    const char* name;
    std::vector<std::pair<int, int>> counted;  // (drop area, product)
    int rivalArea;
    bool golden;
};

class RivalRanking : public testing::TestWithParam<RankCase> {};

TEST_P(RivalRanking, PointsAtTheStrongestRivalWithTheCrownOfItsPlace) {
    const RankCase& c = GetParam();
    Markers m;
    // A match this short lets the rival marker show from its start, so no waiting is needed before
    // the ranking is checked.
    m.Clock(20);
    for (const auto& [area, product] : c.counted) m.Count(area, product);
    m.ctx.Step();
    ASSERT_TRUE(m.rival->CanShow());
    EXPECT_EQ(m.rival->RivalDropArea(), m.Area(c.rivalArea));
    // Exactly one crown is lit: golden when the rival is ahead of the player, silver when the
    // player holds first place.
    EXPECT_EQ(m.Shown(63), c.golden);
    EXPECT_EQ(m.Shown(64), !c.golden);
    const auto* team = m.Area(c.rivalArea)->CharacterTeam();
    EXPECT_EQ(m.scene.Find(62)->GetComponent<platform::Image>()->Color(), team->Color());
    EXPECT_TRUE(m.Shown(61));  // every rival area is far off screen
}

// With the cereal worth 5 and each TV 25: in the first case the player has 25 and East 5, so East
// gets silver. In the second the player has 5 and both rivals 25; North wins the tie by
// registering first and gets gold. In the third the player and North tie at 25, and the player,
// registered earlier, keeps first place, so North gets silver. With no score at all the same order
// decides: North, silver.
INSTANTIATE_TEST_SUITE_P(
    Places, RivalRanking,
    testing::Values(RankCase{"PlayerLeads", {{10, 71}, {12, 70}}, 12, false},
                    RankCase{"PlayerBehind", {{10, 70}, {11, 71}, {12, 72}}, 11, true},  // North registered first
                    RankCase{"TieWithTheLeaderRegisteredFirstCountsAsFirst", {{10, 71}, {11, 72}}, 11, false},
                    RankCase{"NobodyScored", {}, 11, false}),
    [](const testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

TEST(RivalPlayerMarker, AppearsFromItsSecondOnwardsOrFromTheStartOfAShortMatch) {
    // (match seconds, seconds until it may show)
    for (const auto& [length, wait] : {std::pair{90, 60}, std::pair{30, 0}, std::pair{12, 0}}) {
        SCOPED_TRACE(length);
        Markers m;
        EXPECT_FALSE(m.rival->CanShow());
        m.Clock(length);
        EXPECT_EQ(m.rival->CanShow(), wait == 0);
        if (wait > 0) {
            // The two steps stop at 59.9 s and 60.1 s, on either side of the moment when a 90
            // second match has 30 seconds left. Matches of 30 seconds or less are already inside
            // that span when they start.
            m.ctx.StepSeconds(static_cast<float>(wait) - 0.1f);
            EXPECT_FALSE(m.rival->CanShow());
            EXPECT_FALSE(m.Shown(61));
            m.ctx.StepSeconds(0.2f);
            EXPECT_TRUE(m.rival->CanShow());
        }
        // CanShow() is already true here, but the marker object is switched on during a frame.
        m.ctx.Step();
        EXPECT_TRUE(m.Shown(61));
    }
}

TEST(RivalPlayerMarker, HidesWhileTheRivalsDropAreaIsOnScreen) {
    Markers m;
    m.Clock(10);
    m.Count(11, 71);  // North leads
    m.ctx.Step();
    EXPECT_TRUE(m.Shown(61));
    // The starting camera position moved 40 units north. North's drop area at z = 40 now appears
    // where the origin did at the start, so it is in view.
    m.scene.Find(2)->GetTransform().SetPosition({0, 13, 32.5f});
    m.ctx.Step();
    EXPECT_FALSE(m.Shown(61));
}

/// Both markers pointing at something off screen; the match stops at its end (the result
/// screen or the continue offer goes up): neither shows until the match resumes.
TEST(ScreenMarkers, HideWhileTheMatchHasStoppedAtItsEndAndComeBackWhenItResumes) {
    Markers m;
    // From here the special product beside the player is out of view, and so are the rival areas,
    // which gives both markers a reason to show.
    m.scene.Find(2)->GetTransform().SetPosition({-30, 13, -7.5f});
    m.Spawn();
    m.Clock(10);
    m.ctx.Step();
    ASSERT_TRUE(m.Shown(51));
    ASSERT_TRUE(m.Shown(61));
    auto* controller = com::zarvo::cartbrawl::core::GameController::Instance();
    // Makes sure the instance is this scene's controller and not one from an earlier test;
    // otherwise EndGame() would stop the wrong match.
    ASSERT_EQ(controller, m.scene.Find(1)->GetComponent<com::zarvo::cartbrawl::core::GameController>());
    controller->EndGame();
    m.ctx.Step();
    EXPECT_FALSE(m.Shown(51));
    EXPECT_FALSE(m.Shown(61));
    // Fifty more frames, to show that the markers stay hidden and are not merely off for the frame
    // in which the match ended.
    m.ctx.StepSeconds(1.0f);
    EXPECT_FALSE(m.Shown(51));
    EXPECT_FALSE(m.Shown(61));
    controller->ResumeGame();
    m.ctx.Step();
    EXPECT_TRUE(m.Shown(51));
    EXPECT_TRUE(m.Shown(61));
}

}  // namespace
