/*
 * Checks that a camera maps known world points to the right pixels, that its matrices and screen
 * rays agree with that mapping, and which camera counts as the main one. The projection tests fix
 * the screen size first, because pixel results depend on it. The first test pins
 * WorldToScreenPoint to hand-worked values; the second then uses it as the reference for the
 * matrices and for the ray back into the world.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/SceneTestContext.h"

using platform::Camera;
using platform::Screen;

namespace {
// The size is set through static calls and so outlives a test; the destructor resets it even when
// a test returns early, which keeps it from leaking into later ones.
struct ScreenSize {
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::ResetSize(); }
};
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}
}  // namespace

TEST(Camera, ProjectsKnownPointsToPixels) {
    test::SceneTestContext ctx;
    ScreenSize size(500, 1000);  // aspect 0.5
    auto& o = ctx.World().CreateObject("Camera");
    auto& cam = o.AddComponent<Camera>();
    cam.m_FieldOfView = 90.0f;  // tan(45) = 1: the frustum edge is at |y| = z, |x| = z / 2

    struct Case {
        const char* what;
        glm::vec3 world;
        glm::vec3 screen;
    };
    // With x / (z * 0.5) and y / z running from -1 to 1, a pixel is (value + 1) / 2 * size. For
    // {0, 1, 4}, y is (0.25 + 1) / 2 * 1000 = 625. The third result is the depth in world units,
    // not a 0..1 value.
    const Case straight[] = {
        {"on the axis: screen centre", {0, 0, 10}, {250, 500, 10}},
        {"right frustum edge", {5, 0, 10}, {500, 500, 10}},
        {"top frustum edge", {0, 10, 10}, {250, 1000, 10}},
        {"half-way to the bottom-left corner", {-2.5f, -5, 10}, {125, 250, 10}},
        {"bottom-left corner", {-5, -10, 10}, {0, 0, 10}},
        {"half-way up, nearer", {0, 1, 4}, {250, 625, 4}},
    };
    for (const Case& c : straight) ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, c.what);

    // Looking straight down from 10 up: world +z is screen up, world +x screen right.
    o.GetTransform().SetPosition({0, 10, 0});
    o.GetTransform().SetRotation(platform::EulerDegrees({90, 0, 0}));
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {250, 500, 10}, "below the camera");
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {250, 1000, 10}, "ahead on the floor: top edge");
    ExpectNear(cam.WorldToScreenPoint({5, 0, 0}), {500, 500, 10}, "right on the floor: right edge");
    // The point is 10 above a camera that looks down, so its depth is negative.
    EXPECT_LT(cam.WorldToScreenPoint({0, 20, 0}).z, 0.0f) << "behind the camera";
}

TEST(Camera, MatricesAndRaysAgreeWithTheProjection) {
    test::SceneTestContext ctx;
    ScreenSize size(540, 960);
    auto& o = ctx.World().CreateObject("Camera");
    o.GetTransform().SetPosition({3, 12, -8});
    o.GetTransform().SetRotation(platform::EulerDegrees({55, -20, 0}));
    auto& cam = o.AddComponent<Camera>();
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 6), glm::vec3(-7, 0, 3)}) {
        const glm::vec3 s = cam.WorldToScreenPoint(p);
        const glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(p, 1.0f);
        // Dividing by w gives -1..1 coordinates, which are then scaled to the 540 by 960 screen.
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 540, s.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 960, s.y, 1e-2f);
        const platform::Ray ray = cam.ScreenPointToRay({s.x, s.y});
        // Walking the distance from origin to p lands on p only if the direction has unit length
        // and the ray passes through p, so this checks both.
        const glm::vec3 back = ray.origin + ray.direction * (glm::distance(ray.origin, p));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-2f);
    }
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    test::SceneTestContext ctx;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& untagged = ctx.World().CreateObject("Other").AddComponent<Camera>();
    // Tagged and created before the real main camera, so a lookup by tag alone could pick it.
    auto& off = ctx.World().CreateObject("Off").AddComponent<Camera>();
    off.Object().SetTag("MainCamera");
    off.SetEnabled(false);
    auto& main = ctx.World().CreateObject("Main").AddComponent<Camera>();
    main.Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &main);
    (void)untagged;
    main.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
