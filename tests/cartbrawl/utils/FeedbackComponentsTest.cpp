/*
 * Checks the small helper components that move, turn, fade or colour scene objects, plus the
 * random list pick and the check of tags in scene data. Most tests load a scene from JSON, run it
 * with a frame length chosen so that times come out evenly, and compare positions, angles or
 * colours with values worked out by hand. For the timed animations, the call that starts one also
 * runs its first frame, so the steps counted afterwards are one fewer than the time suggests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cartbrawl/utils/AlwaysFaceCamera.h"
#include "cartbrawl/utils/FloatingText.h"
#include "cartbrawl/utils/ListExtension.h"
#include "cartbrawl/utils/LoopRotationSinusoid.h"
#include "cartbrawl/utils/MimicRotation.h"
#include "cartbrawl/utils/MovePosition.h"
#include "cartbrawl/utils/PositionColorAnimator.h"
#include "cartbrawl/utils/SetShaderProperty.h"
#include "platform/core/DataError.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

namespace ut = com::zarvo::cartbrawl::utils;

namespace {

// The content is loaded into the engine before the objects are created. The context belongs to the
// caller and must outlive the returned scene.
platform::SceneInstance Load(test::SceneTestContext& ctx, const std::string& json) {
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    return platform::SceneData::FromString(json, "feedback-fixture")->Create(ctx.World());
}

// --- FloatingText ------------------------------------------------------------------------

TEST(FloatingText, WritesTheValueAsMoney) {
    const std::pair<float, const char*> cases[] = {{25.0f, "$25"}, {2.5f, "$2.5"}, {0.0f, "$0"},
                                                   {1250000.0f, "$1250000"}, {0.25f, "$0.25"},
                                                   // a value times a level multiplier keeps no float noise
                                                   {1.3f * 22.0f, "$28.6"}, {1.7f * 7.0f, "$11.9"}};
    // The text has no trailing zeros and no exponent, even for 1250000. 1.3f * 22.0f is not
    // exactly 28.6 in floating point, so the number has to be rounded before it is written.
    for (const auto& [value, text] : cases) EXPECT_EQ(ut::FloatingText::Format(value), text) << value;
}

TEST(FloatingText, DriftsKeepsItsAlphaToHalfTimeFadesThenGoes) {
    // Quarter-second frames: every step lands exactly on 0.25, 0.5, 0.75, 1.
    test::SceneTestContext ctx(0.25f);
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Text", "components": [{"type": "FloatingText", "m_Variation": [0, 2, 0], "m_TimeVariation": 1}]}]})");
    ctx.Step();
    // A Ref turns false once its object is destroyed, which the last check relies on; a plain
    // pointer could not be asked.
    platform::Ref<platform::SceneObject> object = scene.Find(1);
    auto* text = object->GetComponent<ut::FloatingText>();
    ASSERT_NE(text->Label(), nullptr);  // the label comes with the component
    // Starts at height 1 and rises 2 units a second: 1 + 2 * 0.25 = 1.5 in the first row, 3 in the
    // last. Alpha holds at 1 until 0.5 s, then falls evenly to 0 at 1 s, so it is 0.5 at 0.75 s.
    text->Show({4, 1, 0}, 25.0f);
    EXPECT_EQ(text->Label()->Text(), "$25");
    // (frames after Show, time, height, alpha)
    const std::array<std::array<float, 3>, 4> steps{{{0.25f, 1.5f, 1.0f}, {0.5f, 2.0f, 1.0f}, {0.75f, 2.5f, 0.5f},
                                                     {1.0f, 3.0f, 0.0f}}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i][0]);
        // Show() has already run the first quarter second, so the first row is checked without a
        // step.
        if (i > 0) ctx.Step();
        ASSERT_TRUE(object);
        EXPECT_NEAR(object->GetTransform().Position().y, steps[i][1], 1e-5f);
        EXPECT_NEAR(text->Label()->Alpha(), steps[i][2], 1e-5f);
    }
    // At 1 s the object still exists, fully transparent; it is removed in the frame after.
    ctx.Step();
    EXPECT_FALSE(object);
}

// --- PositionColorAnimator ---------------------------------------------------------------

TEST(PositionColorAnimator, EndsExactlyAtItsTargetsThenRaisesOnFinishAndRestartsFromTheFirstStart) {
    test::SceneTestContext ctx(0.1f);
    // The curves stop at 0.3 of the way: the end must still land on the targets.
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Label", "components": [
        {"type": "RectTransform", "m_AnchoredPosition": [10, 20]},
        {"type": "TextLabel", "m_Text": "DROP HERE", "m_Color": [1, 1, 1, 1]},
        {"type": "PositionColorAnimator", "m_Duration": 1, "m_RelativePositionTo": [0, 30, 0],
         "m_PositionCurve": {"keys": [{"time": 0, "value": 0.3}, {"time": 1, "value": 0.3}]},
         "m_ColorTo": [1, 0, 0, 0],
         "m_ColorCurve": {"keys": [{"time": 0, "value": 0.3}, {"time": 1, "value": 0.3}]}}]}]})");
    ctx.Step();
    auto* animator = scene.Find(1)->GetComponent<ut::PositionColorAnimator>();
    auto* rect = scene.Find(1)->GetComponent<platform::RectTransform>();
    auto* label = scene.Find(1)->GetComponent<platform::TextLabel>();
    int finished = 0;
    animator->m_OnFinish.AddListener(&finished, [&finished] { ++finished; });

    animator->Animate();
    EXPECT_TRUE(animator->IsAnimating());
    // The curve gives 0.3 of the 30 units, 9, on top of the starting 20.
    EXPECT_NEAR(rect->AnchoredPosition().y, 29.0f, 1e-4f);  // the first step runs at once
    // With the step made by Animate() this is 0.9 s, just short of the end.
    ctx.Step(8);
    EXPECT_NEAR(rect->AnchoredPosition().y, 29.0f, 1e-4f);
    // Green goes from 1 to 0, and 0.3 of the way leaves 0.7.
    EXPECT_NEAR(label->Color().g, 0.7f, 1e-4f);
    EXPECT_EQ(finished, 0);
    ctx.Step(2);
    // Compared exactly: the end writes 20 + 30 = 50 and the target colour itself, not the curve's
    // last value, which would leave the label at 29.
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(10, 50));
    EXPECT_EQ(label->Color(), glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(animator->IsAnimating());

    // Again: back to the first start, not from where the last one ended.
    animator->Animate();
    // Starting from where the last run ended would give 50 + 9 = 59.
    EXPECT_NEAR(rect->AnchoredPosition().y, 29.0f, 1e-4f);
    EXPECT_NEAR(label->Color().a, 0.7f, 1e-4f);
    ctx.Step(3);
    animator->Animate();  // a restart while running ends nothing early
    // Had the first of these two runs gone on, it would have finished within these nine steps. The
    // new run has reached 1 s by now, and raises its finish one frame later.
    ctx.Step(9);
    EXPECT_EQ(finished, 1);
    ctx.Step(1);
    EXPECT_EQ(finished, 2);
}

// --- MovePosition ------------------------------------------------------------------------

TEST(MovePosition, DurationZeroJumpsInTheFrameOfTheCallAndALinearMoveIsHalfwayAtHalfTime) {
    test::SceneTestContext ctx(0.1f);
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Jumper", "components": [{"type": "MovePosition", "m_To": [3, 0, 0]}]},
      {"id": 2, "name": "Glider", "components": [{"type": "MovePosition", "m_To": [0, 0, 10], "m_Duration": 1,
        "m_Curve": {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]}}]}]})");
    ctx.Step();
    // The scene sets no duration, which leaves it at zero, so the object is at its target when
    // Move() returns, before a frame has run.
    scene.Find(1)->GetComponent<ut::MovePosition>()->Move();
    EXPECT_EQ(scene.Find(1)->GetTransform().Position(), glm::vec3(3, 0, 0));

    scene.Find(2)->GetComponent<ut::MovePosition>()->Move();
    // Four steps and the one made by Move() are 0.5 s. Both tangents are 1, so the curve is a
    // straight line and half the time is half the 10 units.
    ctx.Step(4);
    EXPECT_NEAR(scene.Find(2)->GetTransform().Position().z, 5.0f, 1e-4f);
    ctx.Step(6);
    EXPECT_EQ(scene.Find(2)->GetTransform().Position(), glm::vec3(0, 0, 10));
}

TEST(MovePosition, CopyPositionFromTransformTakesTheCurrentPlaceAsTheDestination) {
    test::SceneTestContext ctx;
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Sign", "position": [1, 2, 3], "components": [{"type": "MovePosition"}]}]})");
    auto* move = scene.Find(1)->GetComponent<ut::MovePosition>();
    move->CopyPositionFromTransform();
    EXPECT_EQ(move->To(), glm::vec3(1, 2, 3));
}

// --- rotations ---------------------------------------------------------------------------

TEST(MimicRotation, CopiesItsSourceAndWithoutOneRemovesItself) {
    test::SceneTestContext ctx;
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Source", "rotation": [0, 90, 0]},
      {"id": 2, "name": "Follower", "components": [{"type": "MimicRotation", "m_MimicFrom": {"ref": 1}}]},
      {"id": 3, "name": "Orphan", "components": [{"type": "MimicRotation"}]}]})");
    ctx.Step();
    // Unturned, an object faces +Z. A turn of 90 degrees about Y makes it face +X, and the 180
    // below makes it face -Z.
    EXPECT_NEAR(glm::dot(scene.Find(2)->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    scene.Find(1)->GetTransform().SetRotation(platform::EulerDegrees({0, 180, 0}));
    ctx.Step();
    EXPECT_NEAR(glm::dot(scene.Find(2)->GetTransform().Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
    // Only the component is gone; object 3 itself is still there to be asked.
    EXPECT_EQ(scene.Find(3)->GetComponent<ut::MimicRotation>(), nullptr);
}

TEST(AlwaysFaceCamera, PointsItsForwardAtTheMainCameraStayingUpright) {
    test::SceneTestContext ctx;
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "components": [{"type": "Camera"}]},
      {"id": 2, "name": "Sign", "position": [0, 0, 0], "components": [{"type": "AlwaysFaceCamera"}]}]})");
    ctx.Step();
    const platform::Transform& t = scene.Find(2)->GetTransform();
    // The sign stands at the origin, so the camera's position is also the direction to it. A dot
    // product of 1 means the two directions agree.
    EXPECT_NEAR(glm::dot(t.Forward(), glm::normalize(glm::vec3(0, 10, -10))), 1.0f, 1e-4f);
    EXPECT_NEAR(t.Right().y, 0.0f, 1e-4f);  // no roll
}

TEST(LoopRotationSinusoid, SwingsTheYAngleTenDegreesEachWayWithAPeriodOfPi) {
    const float dt = 1.0f / 100.0f;
    test::SceneTestContext ctx(dt);
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Sign", "rotation": [0, 30, 0], "components": [
        {"type": "LoopRotationSinusoid", "speed": [0, 2, 0], "angle": 10}]}]})");
    const platform::Transform& t = scene.Find(1)->GetTransform();
    float lowest = 1e9f, highest = -1e9f;
    // The swing follows a sine of 2 * t, which repeats after 2 * pi / 2 = pi seconds: 314.16
    // frames of 0.01 s, rounded to 314.
    const int period = static_cast<int>(std::round(std::numbers::pi_v<float> / dt));
    std::vector<float> first;
    for (int frame = 0; frame < period; ++frame) {
        ctx.Step();
        first.push_back(t.LocalEulerAngles().y);
        lowest = std::min(lowest, first.back());
        highest = std::max(highest, first.back());
        EXPECT_NEAR(t.LocalEulerAngles().x, 0.0f, 1e-3f);
    }
    // The swing goes around the object's own starting angle: 30 + 10 = 40 and 30 - 10 = 20. Around
    // zero it would give 10 and -10.
    EXPECT_NEAR(highest, 40.0f, 0.01f);
    EXPECT_NEAR(lowest, 20.0f, 0.01f);
    // The next period repeats the first (314 frames of 0.01 s are pi within 0.002 s).
    for (int frame = 0; frame < period; ++frame) {
        ctx.Step();
        // The swing turns at most 10 * 2 = 20 degrees a second, so being 0.0016 s out of phase
        // costs about 0.03 degrees, within the 0.05 allowed.
        ASSERT_NEAR(t.LocalEulerAngles().y, first[static_cast<std::size_t>(frame)], 0.05f) << frame;
    }
}

// --- SetShaderProperty -------------------------------------------------------------------

TEST(SetShaderProperty, EachRendererGetsItsOwnMaterialWithAValueInRange) {
    test::SceneTestContext ctx;
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "MeshRenderer", "m_Material": {"asset": "materials/level1/Floor"}},
        {"type": "SetShaderProperty", "propertyName": "_Offset", "minimumValue": 0.2, "maximumValue": 0.4}]},
      {"id": 2, "name": "B", "components": [{"type": "MeshRenderer", "m_Material": {"asset": "materials/level1/Floor"}},
        {"type": "SetShaderProperty", "propertyName": "_Offset", "minimumValue": 0.2, "maximumValue": 0.4}]}]})");
    auto* a = scene.Find(1)->GetComponent<platform::MeshRenderer>();
    auto* b = scene.Find(2)->GetComponent<platform::MeshRenderer>();
    // Kept from before the first frame, because in that frame each renderer changes over to its
    // own copy.
    platform::Material* shared = a->m_Material;
    ctx.Step();
    ASSERT_TRUE(a->HasMaterialInstance());
    ASSERT_TRUE(b->HasMaterialInstance());
    EXPECT_NE(a->SharedMaterial(), b->SharedMaterial());
    for (auto* r : {a, b}) {
        EXPECT_GE(r->SharedMaterial()->GetFloat("_Offset"), 0.2f);
        EXPECT_LE(r->SharedMaterial()->GetFloat("_Offset"), 0.4f);
    }
    // The asset itself must stay as it was, or the value would show up on other objects that use
    // the same floor material.
    EXPECT_FALSE(shared->HasFloat("_Offset"));
}

// --- ListExtension -----------------------------------------------------------------------

TEST(ListExtension, RandomElementPicksEachOfThreeAboutAThirdOfTheTime) {
    // A fixed seed makes the draws the same on each run, so the test cannot fail by chance now and
    // then.
    platform::Random::Seed(99);
    const std::vector<char> items{'a', 'b', 'c'};
    std::array<int, 3> counts{};
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(ListExtension::RandomElement(items) - 'a')];
    // About 10000 picks each, give or take 450. The spread expected from chance is near 0.003, so
    // 0.015 leaves ample room while still catching an uneven pick.
    for (int n : counts) EXPECT_NEAR(static_cast<double>(n) / draws, 1.0 / 3.0, 0.015);
}

// --- TagSelectorAttribute ----------------------------------------------------------------

TEST(TagSelectorAttribute, AProductsDropAreaTagMustBeAProjectTag) {
    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    auto scene = [](const std::string& tag) {
        return R"({"objects": [{"id": 7, "name": "Cereal", "template": "Product",
          "overrides": [{"component": "GrabbableProduct", "m_DropAreaTag": ")" + tag + R"("}]}]})";
    };
    // Nothing is created from the data here: the tag is checked while the scene is being read.
    EXPECT_NO_THROW(platform::SceneData::FromString(scene("DropArea"), "scenes/Tagged.json", CARTBRAWL_SOURCE_CONTENT));
    try {
        platform::SceneData::FromString(scene("DropAera"), "scenes/Tagged.json", CARTBRAWL_SOURCE_CONTENT);
        // Reached only if the misspelt tag raised no error.
        ADD_FAILURE() << "a misspelt tag loaded";
    } catch (const platform::DataError& e) {
        // The message must name the file, the component, the field and the wrong value, so that
        // whoever edits the scene can find the mistake.
        const std::string message = e.what();
        EXPECT_NE(message.find("scenes/Tagged.json"), std::string::npos) << message;
        EXPECT_NE(message.find("GrabbableProduct"), std::string::npos) << message;
        EXPECT_NE(message.find("m_DropAreaTag"), std::string::npos) << message;
        EXPECT_NE(message.find("\"DropAera\" is not a tag of the project"), std::string::npos) << message;
    }
}

}  // namespace
