/*
 * Drops, throws and slides bodies in small PhysicsContext scenes and checks what their contacts
 * do. Probe components count and keep first contacts as the steps run, while other tests read
 * transforms after or between steps. One parameterised suite hurls a product at a thin floor and
 * wall, another calls the material mixing rule directly without a scene, and the last test checks
 * that materials show in how bodies bounce and slide. Steps last 0.02 s, so 50 of them make one
 * second.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;

namespace {

// Both sides of one contact get a message, each naming the other; the floor has no Rigidbody, so
// the crate hears a null one. The crate's bottom falls 0.75 m, which under gravity near 9.8 gives
// about 3.8 m/s, hence the bounds of 3 m/s.
TEST(Collisions, FirstContactOnlyEvenWhileResting) {
    PhysicsContext ctx;
    BoxCollider& floor = ctx.Floor();
    Probe& floorProbe = floor.Object().AddComponent<Probe>();
    SceneObject& crate = ctx.Object("Crate", {0, 1, 0});
    BoxCollider& crateBox = ctx.Box(crate, {0.5f, 0.5f, 0.5f});
    Rigidbody& rb = ctx.Body(crate);
    Probe& crateProbe = crate.AddComponent<Probe>();
    ctx.Steps(150);  // lands, settles and rests
    EXPECT_EQ(crateProbe.collisions, 1);
    EXPECT_EQ(floorProbe.collisions, 1);
    EXPECT_EQ(crateProbe.last.collider, &floor);
    EXPECT_EQ(crateProbe.last.rigidbody, nullptr);
    EXPECT_EQ(floorProbe.last.collider, &crateBox);
    EXPECT_EQ(floorProbe.last.rigidbody, &rb);
    EXPECT_LT(floorProbe.last.relativeVelocity.y, -3.0f) << "the crate comes down at the floor";
    EXPECT_GT(crateProbe.last.relativeVelocity.y, 3.0f) << "the floor comes up at the falling crate";
    EXPECT_NEAR(crateProbe.last.point.y, 0.0f, 0.1f);
    EXPECT_GT(crateProbe.last.normal.y, 0.9f) << "points from the floor to the crate";
    // Lifted off and dropped again: a new first contact.
    crate.GetTransform().SetPosition({0, 1, 0});
    // Two seconds leave time to fall and rest again, so the count would pass 2 if resting contacts
    // were reported anew.
    ctx.Steps(100);
    EXPECT_EQ(crateProbe.collisions, 2);
}

// The pair is ignored before the first step, so no contact can form. One second of free fall takes
// the crate from 1 m to roughly -3.9 m, well past the floor. The lookup names the colliders in the
// other order, so the pair must be unordered.
TEST(Collisions, IgnoredPairPassesThrough) {
    PhysicsContext ctx;
    BoxCollider& floor = ctx.Floor();
    SceneObject& crate = ctx.Object("Crate", {0, 1, 0});
    BoxCollider& box = ctx.Box(crate, {0.5f, 0.5f, 0.5f});
    ctx.Body(crate);
    crate.AddComponent<Probe>();
    Physics::IgnoreCollision(box, floor);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, box));
    ctx.Steps(50);
    EXPECT_LT(crate.GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(Heard().empty());
}

struct ThrowCase {
    const char* name;
    float height;
    // With the product's mass of 0.5, an impulse of 60 gives 120 m/s, or 2.4 m in one step, while
    // the wall is only 0.2 m thick.
    glm::vec3 impulse;
};

// Products are thrown at (5 along the ground, 1 up) into a drop area; the game drops them
// from heights up to a tall stack, and a knock can send them much faster.
const ThrowCase kThrowCases[] = {
    {"ThrowFromTheFloor", 0.3f, {5, 1, 0}},
    {"ThrowFromAStack", 4.0f, {5, 1, 0}},
    {"ThrowFromHigh", 30.0f, {5, 1, 0}},
    {"FallFromVeryHigh", 120.0f, {0, 0, 0}},
    {"HurledAtTheWall", 1.0f, {60, 0, 0}},
    {"HurledDown", 2.0f, {0, -80, 0}},
};

class Tunnelling : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(Tunnelling, AProductNeverPassesThroughTheFloorOrAWall) {
    const ThrowCase& c = GetParam();
    PhysicsContext ctx;
    ctx.Floor(0.2f);
    // Centred at x = 3 and 0.2 thick, so the near face is at 2.9; it reaches from y = -10 to 110.
    SceneObject& wall = ctx.Object("Wall", {3, 50, 0});
    ctx.Box(wall, {0.2f, 120, 40});
    SceneObject& product = ctx.Object("Product", {0, c.height, 0});
    ctx.Box(product, {0.25f, 0.25f, 0.25f});
    Rigidbody& rb = ctx.Body(product, 0.5f);
    rb.AddForce(c.impulse, ForceMode::Impulse);
    float lowest = 1e9f, farthest = -1e9f;
    // Every step is sampled, since a product that went through and came back would look right at
    // the end. Eight seconds also cover the longest fall, about 5 s from 120 m.
    for (int s = 0; s < 400; ++s) {
        ctx.Steps(1);
        const glm::vec3 p = product.GetTransform().Position();
        lowest = std::min(lowest, p.y);
        farthest = std::max(farthest, p.x);
    }
    EXPECT_GT(lowest, 0.0f) << "below the floor top";
    EXPECT_LT(farthest, 2.9f) << "past the wall face";
}

INSTANTIATE_TEST_SUITE_P(Cases, Tunnelling, ::testing::ValuesIn(kThrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CombineCase {
    const char* name;
    PhysicMaterialCombine a, b;
    float expected;  // mixing 0.2 with 0.8
};

const CombineCase kCombineCases[] = {
    {"AverageBoth", PhysicMaterialCombine::Average, PhysicMaterialCombine::Average, 0.5f},
    {"MinimumWinsOverAverage", PhysicMaterialCombine::Average, PhysicMaterialCombine::Minimum, 0.2f},
    {"MultiplyWinsOverMinimum", PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Multiply, 0.16f},
    {"MaximumWinsOverAll", PhysicMaterialCombine::Maximum, PhysicMaterialCombine::Multiply, 0.8f},
};

class MaterialCombine : public ::testing::TestWithParam<CombineCase> {};

// Mixing must not depend on which side comes first, so each case also runs with values and modes
// swapped together. With Minimum against Multiply the result is 0.2 * 0.8 = 0.16.
TEST_P(MaterialCombine, HigherModeDecides) {
    const CombineCase& c = GetParam();
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.8f, c.b, 0.2f, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaterialCombine, ::testing::ValuesIn(kCombineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Materials, BouncinessAndFrictionReachTheContacts) {
    PhysicsContext ctx;
    ctx.Floor();
    PhysicMaterial bouncy;
    bouncy.m_Bounciness = 1.0f;
    bouncy.m_BounceCombine = PhysicMaterialCombine::Maximum;
    PhysicMaterial ice;
    ice.m_DynamicFriction = 0.0f;
    ice.m_StaticFriction = 0.0f;
    ice.m_FrictionCombine = PhysicMaterialCombine::Minimum;

    SceneObject& ball = ctx.Object("Ball", {0, 2, 0});
    ctx.Sphere(ball, 0.25f).SetSharedMaterial(&bouncy);
    ctx.Body(ball);
    SceneObject& dull = ctx.Object("Dull", {3, 2, 0});
    ctx.Sphere(dull, 0.25f);
    ctx.Body(dull);

    SceneObject& skate = ctx.Object("Skate", {0, 0.25f, 5});
    ctx.Box(skate, {0.5f, 0.5f, 0.5f}).SetSharedMaterial(&ice);
    ctx.Body(skate).SetVelocity({4, 0, 0});
    SceneObject& brick = ctx.Object("Brick", {0, 0.25f, 8});
    ctx.Box(brick, {0.5f, 0.5f, 0.5f});
    ctx.Body(brick).SetVelocity({4, 0, 0});

    float ballAfterBounce = 0.0f, dullAfterBounce = 0.0f;
    // The balls fall 1.75 m in about 0.6 s, or 30 steps, so heights taken after s = 35 leave out
    // the drop itself.
    for (int s = 0; s < 60; ++s) {
        ctx.Steps(1);
        if (s > 35) {  // both have hit the floor by now
            ballAfterBounce = std::max(ballAfterBounce, ball.GetTransform().Position().y);
            dullAfterBounce = std::max(dullAfterBounce, dull.GetTransform().Position().y);
        }
    }
    EXPECT_GT(ballAfterBounce, 1.0f);
    EXPECT_LT(dullAfterBounce, 0.35f);
    // In 1.2 s the box on ice covers about 4.8 m. The brick has to slow at more than 4 m/s^2 to
    // stop from 4 m/s within 2 m.
    EXPECT_GT(skate.GetTransform().Position().x, 2.0f) << "slides on";
    EXPECT_LT(brick.GetTransform().Position().x, 2.0f) << "friction stops it sooner";
}

}  // namespace
