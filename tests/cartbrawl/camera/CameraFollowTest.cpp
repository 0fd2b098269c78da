/*
 * Steps a follow camera through a small scene in ticks of 0.02 s and checks where it stands before
 * and after the start countdown. A Rig joins a controller, a target and the camera; the tests step
 * it once or more so that the camera takes its opening place, invoke OnStartCountdown on the
 * controller, and then compare the camera's position with TargetPosition().
 */
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "cartbrawl/camera/CameraFollow.h"
#include "cartbrawl/core/GameController.h"
#include "support/SceneTestContext.h"

namespace {

using com::zarvo::camera::CameraFollow;
using com::zarvo::cartbrawl::core::GameController;

constexpr float kDt = 0.02f;

struct Rig {
    test::SceneTestContext ctx{kDt};
    GameController* controller = nullptr;
    platform::SceneObject* target = nullptr;
    CameraFollow* follow = nullptr;

    explicit Rig(float speed) {
        controller = &ctx.World().CreateObject("GameController").AddComponent<GameController>();
        target = &ctx.World().CreateObject("Player");
        target->GetTransform().SetPosition({2.0f, 1.0f, 5.0f});
        ctx.World().BeginBatch();
        platform::SceneObject& rig = ctx.World().CreateObject("CameraRig");
        // Far from the target, so standing at exactly (2, 1, 2) after a single step proves that
        // the camera was placed there and not eased.
        rig.GetTransform().SetPosition({-20.0f, 9.0f, 0.0f});
        follow = &rig.AddComponent<CameraFollow>();
        follow->m_Target = target;
        follow->m_Speed = speed;
        ctx.World().EndBatch();
    }
    glm::vec3 Position() const { return follow->GetTransform().Position(); }
};

TEST(CameraFollow, OpensThreeUnitsBehindTheTargetWithoutEasing) {
    Rig rig(5.0f);
    rig.ctx.Step(1);
    EXPECT_FALSE(rig.follow->HasGameStarted());
    EXPECT_EQ(rig.Position(), glm::vec3(2.0f, 1.0f, 2.0f));
    EXPECT_EQ(rig.follow->TargetPosition(), glm::vec3(2.0f, 1.0f, 2.0f));
}

TEST(CameraFollow, GlidesOntoTheTargetOnceTheStartCountdownBegins) {
    Rig rig(5.0f);
    rig.ctx.Step(3);
    ASSERT_EQ(rig.Position(), glm::vec3(2.0f, 1.0f, 2.0f));
    rig.controller->OnStartCountdown.Invoke();
    EXPECT_TRUE(rig.follow->HasGameStarted());
    EXPECT_EQ(rig.follow->TargetPosition(), glm::vec3(2.0f, 1.0f, 5.0f));
    // One step closes speed * dt = 5 * 0.02 = 0.1 of what is left, so the gap of 3 goes to 2.7,
    // then 2.43, and is about 1.77 after five steps.
    const float f = 5.0f * kDt;
    float gap = 3.0f;
    for (int i = 0; i < 5; ++i) {
        rig.ctx.Step(1);
        gap *= 1.0f - f;
        EXPECT_NEAR(glm::length(rig.follow->TargetPosition() - rig.Position()), gap, 1e-4f);
    }
    // All three axes follow, height included; a second countdown changes nothing.
    rig.target->GetTransform().SetPosition({2.0f, 4.0f, 5.0f});
    rig.controller->OnStartCountdown.Invoke();
    rig.ctx.StepSeconds(5.0f);
    EXPECT_NEAR(glm::length(rig.Position() - glm::vec3(2.0f, 4.0f, 5.0f)), 0.0f, 1e-3f);
    EXPECT_TRUE(rig.follow->HasGameStarted());
}

TEST(CameraFollow, SpeedFactorTable) {
    struct Case {
        float speed;
        float expectedGapAfterOneFrame;  // of a 3-unit gap
    };
    // The share closed in one frame is speed * 0.02, capped at 1: 25 closes half and leaves 1.5,
    // 50 closes it all, and 500 would give 10 but has to land on the target without overshooting.
    for (const Case& c : {Case{0.0f, 3.0f}, Case{25.0f, 1.5f}, Case{50.0f, 0.0f}, Case{500.0f, 0.0f}}) {
        Rig rig(c.speed);
        rig.ctx.Step(1);
        rig.controller->OnStartCountdown.Invoke();
        rig.ctx.Step(1);
        EXPECT_NEAR(glm::length(rig.follow->TargetPosition() - rig.Position()), c.expectedGapAfterOneFrame, 1e-4f)
            << "speed " << c.speed;
    }
}

}  // namespace
