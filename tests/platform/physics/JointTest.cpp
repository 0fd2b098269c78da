/*
 * Checks ConfigurableJoint on bodies that are driven, pulled and twisted. The long test chains
 * light boxes on a capsule that CircleDriver steers round a circle, each box joined to the one
 * below, and measures for a minute how far and how fast they stray from the carrier. The shorter
 * tests join a single body to the world and check how far each axis lets it move, how far it may
 * turn, and that destroying the joint frees it. Joint settings are made before the first step, by
 * the end of which the joint is expected to be built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "platform/core/Time.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;

namespace {

/// Drives its body round a circle by setting the velocity every step, as the movement does.
class CircleDriver : public Behaviour {
public:
    float speed = 3.0f;
    float turnRate = 1.0f;  // radians per second
    // The direction of the velocity turns with time, so the path is a circle of radius speed /
    // turnRate = 3 m through the starting point. Vertical velocity is passed on unchanged; writing
    // zero there would cancel gravity's pull at each step.
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        const float a = Time::time() * turnRate;
        rb->SetVelocity({std::cos(a) * speed, rb->Velocity().y, std::sin(a) * speed});
    }
};

// The joint sits on the upper body and points down to the one below. Y is locked, so a box can
// neither lift off nor sink, while x and z may slide within a limit left at the joint's default.
// Of the angular limits only z is set here, in degrees. The caller gives o its Rigidbody first.
ConfigurableJoint& StackJoint(SceneObject& o, Rigidbody& below, float swayDegrees) {
    auto& j = o.AddComponent<ConfigurableJoint>();
    j.SetXMotion(ConfigurableJointMotion::Limited);
    j.SetYMotion(ConfigurableJointMotion::Locked);
    j.SetZMotion(ConfigurableJointMotion::Limited);
    j.SetAngularXMotion(ConfigurableJointMotion::Limited);
    j.SetAngularYMotion(ConfigurableJointMotion::Limited);
    j.SetAngularZMotion(ConfigurableJointMotion::Limited);
    j.SetAngularZLimit({swayDegrees, 0.0f, 0.0f});
    j.SetMassScale(2.0f);
    j.SetConnectedBody(&below);
    return j;
}

struct StackCase {
    const char* name;
    int boxes;
    float swayDegrees;  // angular z limit of every joint
    float worstOffset;  // from its place on the carrier, over the whole minute (the start jerks)
    float lateOffset;   // over the second half
    float lateSpeed;    // relative to the carrier, over the second half
};

// Going round at 3 m/s with 1 rad/s pulls the stack outwards at 3 m/s^2. With no sway
// allowed the stack stays nearly straight; with the products' 5 degrees per joint it
// leans to its limits but never shakes or flies apart. Shorter stacks are solved with fewer
// passes and must hold closer still.
const StackCase kStackCases[] = {
    {"Stiff", 10, 0.0f, 0.6f, 0.15f, 0.15f},
    {"SwayingFiveDegreesPerJoint", 10, 5.0f, 2.5f, 2.0f, 0.6f},
    {"StiffSeven", 7, 0.0f, 0.45f, 0.08f, 0.08f},
    {"StiffFour", 4, 0.0f, 0.2f, 0.03f, 0.03f},
};

class JointStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(JointStack, LightBoxesStayStackedOnACapsuleDrivenAroundForAMinute) {
    const StackCase& c = GetParam();
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& character = ctx.Object("Character", {0, 1.0f, 0});
    auto& capsule = character.AddComponent<CapsuleCollider>();
    Rigidbody& carrier = ctx.Body(character, 1.0f);
    // A capsule free to tip would swing the stack with it, and the places below are offsets that
    // are never rotated.
    carrier.SetConstraints(RigidbodyConstraints::FreezeRotation);
    character.AddComponent<CircleDriver>();
    SceneObject& holder = ctx.Object("Holder", {0, 2.1f, 0}, &character);

    const int kBoxes = c.boxes;
    // Boxes are 0.3 high, so this leaves gaps of 0.02 m. The lowest centre is 1.1 + 0.15 = 1.25 m
    // above the carrier's, the tenth 1.25 + 9 * 0.32 = 4.13 m.
    constexpr float kPitch = 0.32f;
    std::vector<SceneObject*> boxes;
    std::vector<glm::vec3> places;
    Rigidbody* below = &carrier;
    for (int i = 0; i < kBoxes; ++i) {
        const glm::vec3 place{0.0f, 1.1f + 0.15f + kPitch * static_cast<float>(i), 0.0f};
        SceneObject& box = ctx.Object("Box" + std::to_string(i), character.GetTransform().Position() + place, &holder);
        BoxCollider& shape = ctx.Box(box, {0.4f, 0.3f, 0.4f});
        Physics::IgnoreCollision(shape, capsule);
        Rigidbody& rb = ctx.Body(box, 0.1f);
        StackJoint(box, *below, c.swayDegrees);
        below = &rb;
        boxes.push_back(&box);
        places.push_back(place);
    }
    // One step is enough to build the joints, and each must have become exactly one constraint.
    ctx.Steps(1);
    EXPECT_EQ(ctx.Physics().DebugCounts().constraints, static_cast<std::size_t>(kBoxes));

    float worst = 0.0f;
    float worstLate = 0.0f;
    float fastestLate = 0.0f;
    const int steps = static_cast<int>(60.0f / kStep);
    for (int s = 0; s < steps; ++s) {
        ctx.Steps(1);
        const glm::vec3 base = character.GetTransform().Position();
        for (int i = 0; i < kBoxes; ++i) {
            const glm::vec3 p = boxes[static_cast<std::size_t>(i)]->GetTransform().Position();
            // std::max(worst, NaN) returns worst, so a stack that blew up to NaN would otherwise
            // stay within the bounds.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            const float off = glm::length(p - base - places[static_cast<std::size_t>(i)]);
            worst = std::max(worst, off);
            // The second half only: the carrier jumps from rest to 3 m/s at the start, and that
            // jerk counts towards the worst offset alone.
            if (s > steps / 2) {
                worstLate = std::max(worstLate, off);
                // The whole stack circles at 3 m/s, so the carrier's velocity is taken away to
                // leave only the movement within the stack.
                const glm::vec3 rel = boxes[static_cast<std::size_t>(i)]->GetComponent<Rigidbody>()->Velocity() - carrier.Velocity();
                fastestLate = std::max(fastestLate, glm::length(rel));
            }
        }
    }
    std::printf("stack %s: worst offset %.4f m, late %.4f m, fastest relative speed late %.4f m/s\n", c.name, worst,
                worstLate, fastestLate);
    // The carrier really went round: a circle of radius speed / turn rate = 3 m.
    EXPECT_GT(glm::length(glm::vec2(character.GetTransform().Position().x, character.GetTransform().Position().z)), 1.0f);
    EXPECT_LT(worst, c.worstOffset) << "every box stays near its place on the stack";
    EXPECT_LT(worstLate, c.lateOffset);
    EXPECT_LT(fastestLate, c.lateSpeed) << "no box shakes against the carrier";
}

INSTANTIATE_TEST_SUITE_P(Cases, JointStack, ::testing::ValuesIn(kStackCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AxisCase {
    const char* name;
    ConfigurableJointMotion x, y, z;
    // Shared by the Limited axes and without effect on Locked and Free ones, so OnlyXFree reaches
    // 2 m with a limit of 0.
    float limit;
    glm::vec3 expectedReach;  // how far the body gets along each axis when pulled along it
};

const AxisCase kAxisCases[] = {
    {"AllLocked", ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, 0.0f, {0, 0, 0}},
    {"OnlyXFree", ConfigurableJointMotion::Free, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, 0.0f, {2, 0, 0}},
    {"YLimitedToHalfAMetre", ConfigurableJointMotion::Locked, ConfigurableJointMotion::Limited, ConfigurableJointMotion::Locked, 0.5f, {0, 0.5f, 0}},
    {"XZLimitedYFree", ConfigurableJointMotion::Limited, ConfigurableJointMotion::Free, ConfigurableJointMotion::Limited, 0.25f, {0.25f, 2, 0.25f}},
};

class JointAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(JointAxes, EachLinearAxisLockedLimitedOrFree) {
    const AxisCase& c = GetParam();
    for (int axis = 0; axis < 3; ++axis) {
        // A new scene for each axis, so that one pull does not shift the start of the next.
        PhysicsContext ctx;
        SceneObject& o = ctx.Object("Weight", {0, 5, 0});
        ctx.Sphere(o, 0.2f);
        Rigidbody& rb = ctx.Body(o);
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto& j = o.AddComponent<ConfigurableJoint>();  // to the world
        j.SetXMotion(c.x);
        j.SetYMotion(c.y);
        j.SetZMotion(c.z);
        j.SetLinearLimit({c.limit, 0, 0});
        glm::vec3 pull(0.0f);
        pull[axis] = 2.0f;
        rb.SetVelocity(pull);
        ctx.Steps(50);  // 1 s at 2 m/s where nothing holds it
        const float reached = o.GetTransform().Position()[axis] - (axis == 1 ? 5.0f : 0.0f);
        EXPECT_NEAR(reached, c.expectedReach[axis], 0.03f) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JointAxes, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The joint has no connected body and so hangs the lamp from the world. Once it is destroyed the
// lamp falls for about 26 steps, or 0.52 s, which takes it some 1.3 m down from 5 m and past the
// bound of 4 m.
TEST(ConfigurableJoint, DestroyingTheJointReleasesTheBody) {
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Lamp", {0, 5, 0});
    ctx.Box(o, {0.3f, 0.3f, 0.3f});
    ctx.Body(o, 0.5f);
    auto& j = o.AddComponent<ConfigurableJoint>();
    j.SetXMotion(ConfigurableJointMotion::Locked);
    j.SetYMotion(ConfigurableJointMotion::Locked);
    j.SetZMotion(ConfigurableJointMotion::Locked);
    ctx.Steps(50);
    EXPECT_TRUE(j.IsBuilt());
    EXPECT_NEAR(o.GetTransform().Position().y, 5.0f, 0.01f) << "hangs where the joint was made";
    ctx.World().Destroy(j);
    ctx.Steps(1);
    EXPECT_EQ(ctx.Physics().DebugCounts().constraints, 0u);
    ctx.Steps(25);
    EXPECT_LT(o.GetTransform().Position().y, 4.0f);
}

TEST(ConfigurableJoint, AngularLimitHoldsTheTurnWithinItsDegrees) {
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Flap", {0, 5, 0});
    ctx.Box(o, {1, 0.1f, 0.1f});
    Rigidbody& rb = ctx.Body(o);
    rb.SetUseGravity(false);
    auto& j = o.AddComponent<ConfigurableJoint>();
    j.SetXMotion(ConfigurableJointMotion::Locked);
    j.SetYMotion(ConfigurableJointMotion::Locked);
    j.SetZMotion(ConfigurableJointMotion::Locked);
    j.SetAngularXMotion(ConfigurableJointMotion::Locked);
    j.SetAngularYMotion(ConfigurableJointMotion::Locked);
    j.SetAngularZMotion(ConfigurableJointMotion::Limited);
    j.SetAngularZLimit({20.0f, 0, 0});
    // Lets the joint be built while the flap is level, so the turn is measured from there.
    ctx.Steps(1);
    for (int s = 0; s < 100; ++s) {
        // The torque is given again before each step to keep pressing on the stop. A flap of mass
        // 1 speeds up at about 6 rad/s^2 and needs some 17 steps to reach 20 degrees, so most of
        // the 100 steps test the holding.
        rb.AddTorque({0, 0, 0.5f}, ForceMode::Force);
        ctx.Steps(1);
    }
    const glm::vec3 right = o.GetTransform().Right();
    // The flap's own x axis shows the turn about z: at 20 degrees it is about (0.94, 0.34).
    const float degrees = std::atan2(right.y, right.x) * 180.0f / 3.14159265f;
    EXPECT_NEAR(degrees, 20.0f, 1.5f);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - glm::vec3(0, 5, 0)), 0.0f, 0.01f);
}

}  // namespace
