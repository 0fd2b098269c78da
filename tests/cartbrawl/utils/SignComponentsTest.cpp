// The components that keep signs and labels in the world readable: turned flat to the view,
// slid in from the screen's side, and sized by their widget animator's state.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "cartbrawl/utils/KeepOnScreen.h"
#include "cartbrawl/utils/WidgetAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "support/SceneTestContext.h"

namespace ut = com::zarvo::cartbrawl::utils;

namespace {

platform::SceneInstance Load(test::SceneTestContext& ctx, const std::string& json) {
    platform::Screen::ResetSize();
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    return platform::SceneData::FromString(json, "sign-fixture")->Create(ctx.World());
}

constexpr const char* kCamera =
    R"({"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 13, -7.5], "rotation": [58, 0, 0], "components": [{"type": "Camera"}]})";

TEST(FaceCameraPlane, TurnsToTheCamerasOwnRotationUnderATurnedParent) {
    // Each change comes once right after the one before and once after the label has stood
    // still for a second (a label at rest leaves the per-frame walk until something moves).
    for (const int still : {1, 60}) {
        SCOPED_TRACE(still);
        test::SceneTestContext ctx;
        platform::SceneInstance scene = Load(ctx, std::string(R"({"objects": [)") + kCamera + R"(,
          {"id": 2, "name": "Crate", "position": [6, 0, 3], "rotation": [0, 70, 20]},
          {"id": 3, "name": "Label", "parent": 2, "position": [0, 1, 0], "components": [{"type": "FaceCameraPlane"}]}]})");
        ctx.Step(still);
        const platform::Transform& camera = scene.Find(1)->GetTransform();
        const platform::Transform& label = scene.Find(3)->GetTransform();
        EXPECT_NEAR(glm::dot(label.Forward(), camera.Forward()), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(label.Up(), camera.Up()), 1.0f, 1e-4f);  // no lean or roll in the view
        // The crate turns on: the label stays flat to the view.
        scene.Find(2)->GetTransform().SetRotation(glm::angleAxis(1.2f, glm::vec3(0, 1, 0)));
        ctx.Step(still);
        EXPECT_NEAR(glm::dot(label.Forward(), camera.Forward()), 1.0f, 1e-4f);
        // Then the camera turns, and later something else turns the label: each time it is flat
        // to the view again by the end of the frame.
        scene.Find(1)->GetTransform().SetRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 0.3f, 0))));
        ctx.Step();
        EXPECT_NEAR(glm::dot(label.Forward(), camera.Forward()), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(label.Up(), camera.Up()), 1.0f, 1e-4f);
        ctx.Step(still);
        scene.Find(3)->GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
        ctx.Step();
        EXPECT_NEAR(glm::dot(label.Up(), camera.Up()), 1.0f, 1e-4f);
        // The camera only moving (it follows the player) leaves a resting label as it is.
        ctx.Step(still);
        const auto version = label.Version();
        scene.Find(1)->GetTransform().SetPosition({1.0f, 13.0f, -6.0f});
        ctx.Step();
        EXPECT_EQ(label.Version(), version);
    }
}

enum class Expect { StaysPut, LeftEdgeAtTheMargin, RightEdgeAtTheMargin, MovesTheMostAllowed };

struct SlideCase {
    const char* name;
    float x;  // where the sign's place is, world units across the view
    Expect expect;
};

class KeepOnScreenSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(KeepOnScreenSlide, SlidesInFromTheSideByWhatItOverhangsAndNoFurtherThanAllowed) {
    const SlideCase& c = GetParam();
    test::SceneTestContext ctx;
    platform::SceneInstance scene = Load(ctx, std::string(R"({"objects": [)") + kCamera + R"(,
      {"id": 2, "name": "Area", "position": [)" + std::to_string(c.x) + R"(, 0, 0]},
      {"id": 3, "name": "Sign", "parent": 2, "position": [0, 2.6, 1.6],
       "components": [{"type": "KeepOnScreen", "m_HalfWidth": 1.5, "m_Margin": 8, "m_MaxShift": 1.5}]}]})");
    ctx.Step();
    const auto* keep = scene.Find(3)->GetComponent<ut::KeepOnScreen>();
    const platform::Camera* camera = platform::Camera::Main();
    const glm::vec3 at = scene.Find(3)->GetTransform().Position();
    const glm::vec3 right = camera->GetTransform().Right();
    const float left = camera->WorldToScreenPoint(at - right * 1.5f).x;
    const float rightEdge = camera->WorldToScreenPoint(at + right * 1.5f).x;
    const float width = static_cast<float>(platform::Screen::Width());
    switch (c.expect) {
    case Expect::StaysPut: EXPECT_FLOAT_EQ(keep->Shift(), 0.0f); break;
    case Expect::LeftEdgeAtTheMargin:
        EXPECT_GT(keep->Shift(), 0.0f);
        EXPECT_NEAR(left, 8.0f, 0.05f);
        break;
    case Expect::RightEdgeAtTheMargin:
        EXPECT_LT(keep->Shift(), 0.0f);
        EXPECT_NEAR(rightEdge, width - 8.0f, 0.05f);
        break;
    case Expect::MovesTheMostAllowed:
        EXPECT_FLOAT_EQ(keep->Shift(), 1.5f);
        EXPECT_LT(left, 8.0f);
        break;
    }
    // It moved along the view's right by its shift, from the place authored.
    EXPECT_NEAR(glm::distance(at, glm::vec3(c.x, 2.6f, 1.6f) + right * keep->Shift()), 0.0f, 1e-3f);
    // Back in the middle of the view it returns to its place.
    scene.Find(2)->GetTransform().SetPosition({0, 0, 0});
    ctx.Step();
    EXPECT_FLOAT_EQ(keep->Shift(), 0.0f);
    EXPECT_NEAR(glm::distance(scene.Find(3)->GetTransform().Position(), glm::vec3(0, 2.6f, 1.6f)), 0.0f, 1e-4f);
    const auto resting = scene.Find(3)->GetTransform().Version();
    ctx.Step(2);
    EXPECT_EQ(scene.Find(3)->GetTransform().Version(), resting) << "a sign at its place is not put there again";
}

INSTANTIATE_TEST_SUITE_P(
    Places, KeepOnScreenSlide,
    ::testing::Values(SlideCase{"InTheMiddle", 0.0f, Expect::StaysPut},
                      SlideCase{"OverTheLeftBorder", -4.0f, Expect::LeftEdgeAtTheMargin},
                      SlideCase{"OverTheRightBorder", 4.0f, Expect::RightEdgeAtTheMargin},
                      SlideCase{"FarOutOnTheLeft", -9.0f, Expect::MovesTheMostAllowed}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST(WidgetAnimation, HideShrinksToNothingShowGrowsBackAndBumpSwellsAndSettles) {
    test::SceneTestContext ctx(0.02f);
    platform::SceneInstance scene = Load(ctx, R"({"objects": [
      {"id": 1, "name": "Tag", "scale": [2, 2, 2], "components": [
        {"type": "Animator", "m_Controller": {"asset": "animators/Widget"}}, {"type": "WidgetAnimation", "m_BumpScale": 1.5}]}]})");
    ctx.Step();
    auto* widget = scene.Find(1)->GetComponent<ut::WidgetAnimation>();
    auto* animator = scene.Find(1)->GetComponent<platform::Animator>();
    const platform::Transform& t = scene.Find(1)->GetTransform();
    EXPECT_FLOAT_EQ(widget->Size(), 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);

    animator->SetTrigger("Hide");
    ctx.StepSeconds(0.1f);  // half-way through the 0.2-s state
    EXPECT_GT(widget->Size(), 0.2f);
    EXPECT_LT(widget->Size(), 0.8f);
    ctx.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(widget->Size(), 0.0f);
    EXPECT_LT(t.LocalScale().x, 0.01f);
    const auto hidden = t.Version();
    ctx.Step(3);
    EXPECT_EQ(t.Version(), hidden) << "a hidden widget does not set its size again every frame";

    animator->SetTrigger("Show");
    ctx.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(widget->Size(), 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 2.0f);

    animator->SetTrigger("Bump");
    ctx.StepSeconds(0.15f);  // the middle of the 0.3-s swell
    EXPECT_GT(widget->Size(), 1.4f);
    ctx.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(widget->Size(), 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().z, 2.0f);
}

}  // namespace
