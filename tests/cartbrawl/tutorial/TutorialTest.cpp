/*
 * Plays the tutorial in a small scene written as JSON: a marker leads the player through grabbing,
 * dropping and stealing, a controller goes from the first lesson to the second and then ends the
 * match, and a respawn brings back products that left the reachable space. The tests act through
 * the player's grabber and the game controller, step the context, and read the marker or the
 * lesson flags. Stepping matters, because the marker follows a grab one frame later and a drop
 * takes about a second to finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/tutorial/TutorialController.h"
#include "cartbrawl/tutorial/TutorialMarkerController.h"
#include "cartbrawl/tutorial/TutorialProductRespawn.h"
#include "platform/core/Math.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneTestContext.h"

namespace tu = com::zarvo::cartbrawl::tutorial;
namespace pr = com::zarvo::cartbrawl::product;
namespace ch = com::zarvo::cartbrawl::character;

namespace {

// A player (20) by its drop area (10) and a rival team's drop area (11); three first-lesson
// products at 2 (30), 3 (31) and about 4.5 (32) from the player; the second lesson (40,
// inactive): the rival (41) and its product (42); the marker (50..53) and the lessons (60).
std::string Scene(const std::string& firstTarget) {
    // `firstTarget` is pasted into the JSON as it stands, so it must be a complete value: null, or
    // an object such as {"ref": 32, "component": "GrabbableProduct"}. The numbers passed to
    // scene.Find in the tests are the ids given here. Objects 41 and 42 are children of the
    // inactive 40, so they stay out of play until 40 is activated.
    return R"({"objects": [
      {"id": 1, "name": "GameController", "components": [{"type": "GameController"}]},
      {"id": 2, "name": "Main Camera", "tag": "MainCamera", "position": [0, 13, -7.5], "rotation": [58, 0, 0],
       "components": [{"type": "Camera"}]},
      {"id": 3, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [60, 1, 60]}]},
      {"id": 10, "template": "DropArea", "position": [-5, 0, -5],
       "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team1"}}]},
      {"id": 11, "template": "DropArea", "position": [6, 0, -5],
       "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team2"}}]},
      {"id": 20, "template": "Player", "position": [0, 0, 0], "overrides": [{"component": "CharacterPlayer", "m_DropArea": {"ref": 10}}]},
      {"id": 30, "name": "Near", "template": "products/Cereal", "position": [2, 0.35, 0]},
      {"id": 31, "name": "Middle", "template": "products/Milk", "position": [0, 0.35, 3]},
      {"id": 32, "name": "Far", "template": "products/Soda", "position": [-4, 0.35, 2]},
      {"id": 40, "name": "Second Lesson", "active": false},
      {"id": 41, "name": "Rival", "parent": 40, "position": [3, 0, 5]},
      {"id": 42, "name": "Stolen", "parent": 40, "template": "products/Cereal", "position": [-3, 0.35, -2]},
      {"id": 50, "name": "Tutorial Marker", "components": [{"type": "Canvas"},
        {"type": "TutorialMarkerController", "m_Marker": {"ref": 51}, "m_MarketPivot": {"ref": 52},
         "m_Player": {"ref": 20, "component": "CharacterPlayer"}, "m_Instruction": {"ref": 53}, "m_Opponent": {"ref": 41},
         "m_FirstTarget": )" + firstTarget + R"(}]},
      {"id": 51, "name": "Marker", "parent": 50, "components": [
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [80, 80]}]},
      {"id": 52, "name": "Pivot", "parent": 51, "components": [{"type": "RectTransform"}]},
      {"id": 53, "name": "Instruction", "parent": 50, "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
      {"id": 60, "name": "Tutorial", "components": [
        {"type": "TutorialController", "m_FirstProducts": [{"ref": 30}, {"ref": 31}, {"ref": 32}],
         "m_DropAreaProducts": [{"ref": 42}], "m_DropArea": {"ref": 40}},
        {"type": "TutorialProductRespawn", "m_Products": [{"ref": 30}, {"ref": 31}, {"ref": 32}],
         "m_ReachableMin": [-20, -1, -20], "m_ReachableMax": [20, 4, 20], "m_CheckInterval": 0.5}]}
    ]})";
}

struct Tutorial {
    explicit Tutorial(const std::string& firstTarget = "null") {
        // Preferences and screen size are shared by the whole process, so they are put back before
        // the scene is built; otherwise a value from an earlier test could change this one.
        platform::PreferenceStore::CloseInstance();
        platform::Screen::ResetSize();
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(Scene(firstTarget), "tutorial-fixture")->Create(ctx.World());
        // Two frames run before the components are handed to a test, so it meets a scene that is
        // already going.
        ctx.Step(2);
        marker = scene.Find(50)->GetComponent<tu::TutorialMarkerController>();
        lessons = scene.Find(60)->GetComponent<tu::TutorialController>();
        player = scene.Find(20)->GetComponent<ch::CharacterPlayer>();
    }
    pr::GrabbableProduct* Product(int id) const { return scene.Find(id)->GetComponent<pr::GrabbableProduct>(); }
    pr::ProductGrabber* Grabber() const { return player->ProductGrabber(); }
    std::string TargetName() const { return marker->Target() ? marker->Target()->Name() : "none"; }
    void StartMatch() { com::zarvo::cartbrawl::core::GameController::Instance()->StartGame(); }
    /// Carries `id` and throws it into `area`; its drop finishes a second later.
    void Deliver(int id, int area) {
        Grabber()->CarryProduct(Product(id), true);
        Grabber()->DropAllProduct(scene.Find(area)->GetComponent<pr::DropArea>());
        // 1.3 s covers the one second a drop needs, with some to spare.
        ctx.StepSeconds(1.3f);
    }
    glm::vec2 ScreenOf(int id) const {
        // Keeps x and y of the screen point and leaves out the depth.
        return glm::vec2(platform::Camera::Main()->WorldToScreenPoint(scene.Find(id)->GetTransform().Position()));
    }
    float PivotAngle() const {
        float z = platform::ToEulerDegrees(scene.Find(52)->GetTransform().LocalRotation()).z;
        // Euler angles may come out negative; adding 360 before the remainder brings them into 0
        // to 360, so -90 reads as 270.
        return std::fmod(z + 360.0f, 360.0f);
    }

    // Members are destroyed in reverse order, so declaring the context first keeps its world alive
    // until the scene handle is gone.
    test::SceneTestContext ctx{0.02f};
    platform::SceneInstance scene;
    tu::TutorialMarkerController* marker = nullptr;
    tu::TutorialController* lessons = nullptr;
    ch::CharacterPlayer* player = nullptr;
};

TEST(TutorialMarker, WaitsHiddenThenStartsOnTheFirstTargetOrElseTheNearestFreeProduct) {
    // The second case names the product farthest from the player, which shows that a given first
    // target wins over distance.
    const std::pair<const char*, const char*> cases[] = {{"null", "Near"}, {R"({"ref": 32, "component": "GrabbableProduct"})", "Far"}};
    for (const auto& [firstTarget, expected] : cases) {
        SCOPED_TRACE(firstTarget);
        Tutorial t(firstTarget);
        EXPECT_FALSE(t.scene.Find(51)->ActiveSelf());
        EXPECT_EQ(t.TargetName(), "none");
        // No frame is stepped between this and the checks below: the marker appears and picks its
        // target within the StartGame call.
        t.StartMatch();
        EXPECT_TRUE(t.scene.Find(51)->ActiveSelf());
        EXPECT_EQ(t.marker->Instruction(), "GRAB");
        EXPECT_EQ(t.TargetName(), expected);
    }
}

TEST(TutorialMarker, WalksThroughGrabDropStealAndDropAgainThenRetires) {
    Tutorial t;
    t.StartMatch();
    t.ctx.Step();
    // Grabbing the target moves the marker to the next nearest free product a frame later.
    t.Grabber()->CarryProduct(t.Product(30), true);
    // Until the next frame the marker still points at the product now in hand.
    EXPECT_EQ(t.marker->Target(), t.scene.Find(30));  // (a grabbed product takes its stack name)
    t.ctx.Step();
    EXPECT_EQ(t.TargetName(), "Middle");
    EXPECT_EQ(t.marker->Instruction(), "GRAB");
    // Every product taken (here: delivered and gone) and the hands empty: "DROP" at once, and
    // that step passes at once too, waiting with it for the rival.
    t.Grabber()->DropAllProduct(t.scene.Find(10)->GetComponent<pr::DropArea>());
    t.scene.Find(31)->SetActive(false);
    t.scene.Find(32)->SetActive(false);
    t.ctx.StepSeconds(1.3f);
    EXPECT_EQ(t.marker->Instruction(), "DROP");
    EXPECT_EQ(t.TargetName(), "DropArea");
    // The text looks the same whether or not the DROP step has passed. That it has shows later,
    // when the rival's arrival brings STEAL within a single frame.
    t.ctx.Step(10);
    EXPECT_EQ(t.marker->Instruction(), "DROP");
    // The rival arrives: steal from it.
    t.scene.Find(40)->SetActive(true);
    t.ctx.Step();
    EXPECT_EQ(t.marker->Instruction(), "STEAL");
    EXPECT_EQ(t.TargetName(), "Rival");
    EXPECT_TRUE(t.scene.Find(51)->ActiveSelf());
    // The rival here is a bare object without components, so product 42 is simply picked up from
    // its place; the player carrying it is enough to end the STEAL step.
    t.Grabber()->CarryProduct(t.Product(42), true);
    t.ctx.Step();
    EXPECT_EQ(t.marker->Instruction(), "DROP");
    EXPECT_EQ(t.TargetName(), "DropArea");
    // No drop area is given: empty hands end the last step, and the product doesn't have to be
    // delivered.
    t.Grabber()->DropAllProduct();
    t.ctx.Step();
    // The whole marker object 50 goes inactive here, whereas waiting or a stopped match hides just
    // its child 51.
    EXPECT_FALSE(t.scene.Find(50)->ActiveSelf());  // the marker's work is done
}

TEST(TutorialMarker, FloatsAboveAnOnScreenTargetPointingDownAndSitsAtTheBorderForAnOffScreenOne) {
    Tutorial t;
    t.StartMatch();
    t.ctx.Step();
    auto* rect = t.scene.Find(51)->GetComponent<platform::RectTransform>();
    const glm::vec2 near = t.ScreenOf(30);
    // The marker is kept 80 pixels, its own width, away from the border. The target must be
    // farther in than that, or the marker would not sit straight above it.
    ASSERT_GT(near.x, 80.0f);
    EXPECT_NEAR(rect->Position().x, near.x, 0.5f);
    EXPECT_NEAR(rect->Position().y, near.y + 150.0f, 0.5f);
    EXPECT_NEAR(t.PivotAngle(), 180.0f, 0.01f);  // 270 - 90: pointing down

    // Far to the right, off screen: at the right border (a marker's width in), pointing at it.
    t.Product(30)->Rigidbody()->SetIsKinematic(true);
    t.Product(30)->SetPosition({40, 0.35f, 0});
    // A single frame is enough, and it must not be many: x = 40 is beyond the respawn's limit of
    // 20, and its check every 0.5 s would bring the product back.
    t.ctx.Step();
    const glm::vec2 far = t.ScreenOf(30);
    // The marker's direction is measured on the screen from the player to the target, not from the
    // marker's own place.
    const glm::vec2 from = glm::vec2(platform::Camera::Main()->WorldToScreenPoint(t.player->GetTransform().Position()));
    ASSERT_GT(far.x, static_cast<float>(platform::Screen::Width()));
    EXPECT_NEAR(rect->Position().x, platform::Screen::Width() - 80.0f, 0.5f);
    EXPECT_NEAR(rect->Position().y, std::clamp(far.y, 80.0f, platform::Screen::Height() - 80.0f), 0.5f);
    // 57.29578 turns radians into degrees. The pivot points up at angle 0, hence the 90 taken off:
    // a target straight to the right has an atan2 of 0, which gives -90, or 270 once wrapped.
    const float angle = std::atan2(far.y - from.y, far.x - from.x) * 57.29578f - 90.0f;
    EXPECT_NEAR(t.PivotAngle(), std::fmod(angle + 360.0f, 360.0f), 0.01f);
}

TEST(TutorialMarker, HidesWhileTheMatchHasStoppedAtItsEndAndComesBackWhenItResumes) {
    Tutorial t;
    t.StartMatch();
    t.ctx.Step();
    ASSERT_TRUE(t.scene.Find(51)->ActiveSelf());
    auto* controller = com::zarvo::cartbrawl::core::GameController::Instance();
    // An ended match can still be resumed, so the marker has to hide without giving up its target.
    controller->EndGame();
    t.ctx.Step();
    EXPECT_FALSE(t.scene.Find(51)->ActiveSelf());
    EXPECT_EQ(t.TargetName(), "Near");  // the lesson waits where it was
    controller->ResumeGame();
    t.ctx.Step();
    EXPECT_TRUE(t.scene.Find(51)->ActiveSelf());
}

TEST(TutorialLessons, TheLastFirstProductInAnyDropAreaBringsTheSecondLessonAndItsLastEndsTheMatch) {
    Tutorial t;
    t.StartMatch();
    auto* controller = com::zarvo::cartbrawl::core::GameController::Instance();
    int ends = 0;
    // The address of `ends` is the key under which the listener is removed at the end of the test.
    // The callback also refers to that local, so it must be gone before `ends` is.
    controller->OnGameEnd.AddListener(&ends, [&ends] { ++ends; });
    t.Deliver(30, 10);
    t.Deliver(31, 11);  // the rival team's area counts too
    // With two of the three first products delivered, the second lesson must still be waiting.
    EXPECT_FALSE(t.scene.Find(40)->ActiveSelf());
    EXPECT_FALSE(t.lessons->FirstLessonDone());
    t.Deliver(32, 10);
    EXPECT_TRUE(t.lessons->FirstLessonDone());
    EXPECT_TRUE(t.scene.Find(40)->ActiveSelf());
    EXPECT_EQ(ends, 0);
    // Product 42 is the second lesson's one listed product, so this delivery completes the lesson
    // and ends the match.
    t.Deliver(42, 10);
    EXPECT_TRUE(t.lessons->SecondLessonDone());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(controller->IsPaused());
    controller->OnGameEnd.RemoveListener(&ends);
}

TEST(TutorialLessons, AProductKnockedOutOfReachIsPutBackAndOneInHandIsLeftAlone) {
    Tutorial t;
    t.StartMatch();
    const glm::vec3 start = t.Product(31)->GetTransform().Position();
    // A height of -30 is below the respawn's lower limit of -1.
    t.Product(31)->SetPosition({0, -30, 3});  // through the floor
    t.Grabber()->CarryProduct(t.Product(30), true);
    // 0.6 s is longer than the 0.5 s check interval, so at least one check falls within it.
    t.ctx.StepSeconds(0.6f);
    const glm::vec3 back = t.Product(31)->GetTransform().Position();
    // The product may fall and settle after it is put back, so its place is compared across the
    // floor with some tolerance, and its height just has to be within reach.
    EXPECT_LT(glm::length(glm::vec2(back.x - start.x, back.z - start.z)), 0.3f);
    EXPECT_GT(back.y, -1.0f);
    EXPECT_TRUE(t.Product(30)->IsGrabbed());
    // Put back, the lesson can still be finished.
    t.Deliver(31, 10);
    t.Deliver(32, 10);
    t.Grabber()->DropAllProduct(t.scene.Find(10)->GetComponent<pr::DropArea>());
    t.ctx.StepSeconds(1.3f);
    EXPECT_TRUE(t.lessons->FirstLessonDone());
}

}  // namespace
