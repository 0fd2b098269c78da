/*
 * Checks rigid bodies by stepping a small scene and comparing transforms and velocities with
 * values worked out by hand. A test builds a PhysicsContext, gives objects colliders and bodies,
 * changes something through the components, runs a number of steps and reads the result back. The
 * step counts are part of the expectations: the numbers imply a step of 0.02 s, so 50 steps are
 * one second. Two tables, for force modes and for constraints, drive parameterised tests; the
 * others follow bodies through kinematic switches, moves by code, creation and removal, sleep and
 * waking.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;

namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    glm::vec3 push;
    // Both expectations are gains over the 0.5 m/s the test sets first, not whole velocities.
    float immediate;  // x velocity read right after AddForce
    float afterStep;  // x velocity after one step
};

// Impulse and VelocityChange show up at once, and the first is divided by mass: a push of 2 on
// mass 2 gives 1. Force and Acceleration read 0 until a step has run, then give push times step,
// again divided by mass only for Force: 10 * 0.02 / 2 = 0.1 against 10 * 0.02 = 0.2.
const ForceCase kForceCases[] = {
    {"ImpulseOnUnitMass", ForceMode::Impulse, 1.0f, {2, 0, 0}, 2.0f, 2.0f},
    {"ImpulseOnDoubleMass", ForceMode::Impulse, 2.0f, {2, 0, 0}, 1.0f, 1.0f},
    {"VelocityChangeOnUnitMass", ForceMode::VelocityChange, 1.0f, {3, 0, 0}, 3.0f, 3.0f},
    {"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 4.0f, {3, 0, 0}, 3.0f, 3.0f},
    {"ForceSpreadsOverTheStep", ForceMode::Force, 2.0f, {10, 0, 0}, 0.0f, 10.0f * kStep / 2.0f},
    {"AccelerationIgnoresMass", ForceMode::Acceleration, 2.0f, {10, 0, 0}, 0.0f, 10.0f * kStep},
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, VelocityNowAndAfterOneStep) {
    const ForceCase& c = GetParam();
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Crate", {0, 5, 0});
    ctx.Box(o, {1, 1, 1});
    Rigidbody& rb = ctx.Body(o, c.mass);
    rb.SetUseGravity(false);
    // With gravity off this step leaves the crate at x 0, so the position checked at the end is
    // the travel of one step alone.
    ctx.Steps(1);
    // A starting speed other than zero shows that AddForce adds to the velocity and does not
    // replace it.
    rb.SetVelocity({0.5f, 0, 0});
    rb.AddForce(c.push, c.mode);
    EXPECT_NEAR(rb.Velocity().x, 0.5f + c.immediate, 1e-5f);
    ctx.Steps(1);
    EXPECT_NEAR(rb.Velocity().x, 0.5f + c.afterStep, 1e-4f);
    // The step updates velocity first and moves the body with the new value. For the Force row
    // that is (0.5 + 0.1) * 0.02 = 0.012; moving with the old velocity would give 0.010, which the
    // tolerance rejects.
    EXPECT_NEAR(o.GetTransform().Position().x, (0.5f + c.afterStep) * kStep, 1e-4f);
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModes, ::testing::ValuesIn(kForceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, DefaultsAndFreeFall) {
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Ball", {0, 100, 0});
    ctx.Sphere(o, 0.5f);
    // Added directly and not through ctx.Body, so that the values read below are the component's
    // own defaults.
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    EXPECT_EQ(rb.Mass(), 1.0f);
    EXPECT_TRUE(rb.UseGravity());
    EXPECT_EQ(rb.Drag(), 0.0f);
    EXPECT_FLOAT_EQ(rb.AngularDrag(), 0.05f);
    EXPECT_FALSE(rb.IsKinematic());
    ctx.Steps(50);
    EXPECT_NEAR(rb.Velocity().y, -9.81f, 1e-3f);
    // The tolerance covers the stepping error. Velocity-first steps fall 9.81 * 0.02 * 0.02 * (1 +
    // 2 + ... + 50), about 5.00 m, where the exact formula gives 4.905.
    EXPECT_NEAR(o.GetTransform().Position().y, 100.0f - 0.5f * 9.81f, 0.15f);
}

TEST(Rigidbody, DragSlowsByDragTimesStep) {
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Puck", {0, 5, 0});
    ctx.Sphere(o, 0.5f);
    Rigidbody& rb = ctx.Body(o);
    rb.SetUseGravity(false);
    rb.SetDrag(2.0f);
    rb.SetVelocity({10, 0, 0});
    ctx.Steps(1);
    // Drag takes a linear share per step: 10 * (1 - 2 * 0.02) = 9.6. Exponential decay would give
    // about 9.608 and fail at this tolerance.
    EXPECT_NEAR(rb.Velocity().x, 10.0f * (1.0f - 2.0f * kStep), 1e-3f);
}

TEST(Rigidbody, KinematicRoundTripKeepsThePose) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& o = ctx.Object("Crate", {0, 3, 0});
    ctx.Box(o, {1, 1, 1});
    Rigidbody& rb = ctx.Body(o);
    // Five steps of falling give the crate about 0.98 m/s, a speed the switch to kinematic has to
    // forget.
    ctx.Steps(5);
    rb.SetIsKinematic(true);
    const glm::vec3 held = o.GetTransform().Position();
    ctx.Steps(30);
    EXPECT_EQ(o.GetTransform().Position(), held) << "a kinematic body hangs where it was";
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
    // Switching back must not move the crate by itself, hence the exact comparison before the next
    // step.
    rb.SetIsKinematic(false);
    EXPECT_EQ(o.GetTransform().Position(), held);
    ctx.Steps(1);
    // One step from rest falls about 0.004 m. Had the old 0.98 m/s survived, the drop would be
    // about 0.024 m and break the 0.01 limit.
    EXPECT_NEAR(o.GetTransform().Position().y, held.y, 0.01f) << "falls again from rest, not from its old speed";
    EXPECT_LT(o.GetTransform().Position().y, held.y);
    ctx.Steps(200);
    // Half the height of the 1 m box, so it lies on the floor.
    EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.03f);
    // Round trip while resting: not a millimetre of drift.
    const glm::vec3 rest = o.GetTransform().Position();
    rb.SetIsKinematic(true);
    ctx.Steps(3);
    rb.SetIsKinematic(false);
    ctx.Steps(3);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - rest), 0.0f, 5e-3f);
}

// A kinematic body is driven through its transform: the test never sets a velocity, yet the body
// must report one and pass the motion on to the crate it meets.
TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& pusher = ctx.Object("Pusher", {-2, 0.5f, 0});
    ctx.Box(pusher, {1, 1, 1});
    Rigidbody& k = ctx.Body(pusher, 1.0f, true);
    SceneObject& crate = ctx.Object("Crate", {0, 0.5f, 0});
    ctx.Box(crate, {1, 1, 1});
    ctx.Body(crate);
    ctx.Steps(10);
    // 50 moves of 0.04 m carry the pusher from x -2 to 0. One step follows each move, because the
    // velocity comes from how far the transform went in a step: 0.04 / 0.02 = 2 m/s.
    for (int i = 0; i < 50; ++i) {
        pusher.GetTransform().Translate({0.04f, 0, 0});  // 2 m/s
        ctx.Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(k.Velocity().x, 2.0f, 0.01f);
    // The pusher's front face ends at x 0.5, so a crate with a half width of 0.5 must be near 1.0
    // or beyond; 0.9 leaves room for a little overlap.
    EXPECT_GT(crate.GetTransform().Position().x, 0.9f) << "pushed ahead of the kinematic box";
}

struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    // Compared axis by axis with the displacement, in the order x, y, z.
    glm::vec3 moves;  // 1 where the body may still move
};

const FreezeCase kFreezeCases[] = {
    {"None", RigidbodyConstraints::None, {1, 1, 1}},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY, {1, 0, 1}},
    {"FreezePositionXZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ, {0, 1, 0}},
    {"FreezePosition", RigidbodyConstraints::FreezePosition, {0, 0, 0}},
};

class Freezing : public ::testing::TestWithParam<FreezeCase> {};

// Each axis gets a velocity, z an extra impulse and y gravity as well, so an axis that stays still
// does so because of its constraint.
TEST_P(Freezing, OnlyFreeAxesMove) {
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Ball", {0, 10, 0});
    ctx.Sphere(o, 0.5f);
    Rigidbody& rb = ctx.Body(o);
    // Rotation is frozen in each row, so the torque below must have no effect whichever position
    // axes are free.
    rb.SetConstraints(GetParam().constraints | RigidbodyConstraints::FreezeRotation);
    rb.SetVelocity({1, 1, 1});
    rb.AddForce({0, 0, 2}, ForceMode::Impulse);
    rb.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    // The count matters for y. The ball rises at 1 m/s while gravity pulls it back, and after ten
    // steps it is about 0.2 - 0.216 = -0.016 m from its start, just past the 0.01 needed below.
    // Other counts or speeds can bring it too close to zero.
    ctx.Steps(10);
    const glm::vec3 d = o.GetTransform().Position() - glm::vec3(0, 10, 0);
    for (int axis = 0; axis < 3; ++axis) {
        // A frozen axis must match exactly, not nearly: the constraint leaves no drift at all.
        if (GetParam().moves[axis] == 0.0f)
            EXPECT_EQ(d[axis], 0.0f) << "axis " << axis;
        else
            EXPECT_GT(std::fabs(d[axis]), 0.01f) << "axis " << axis;
    }
    // The dot product of two unit quaternions is the cosine of half the angle between them. The
    // absolute value is taken because q and -q are the same rotation. The limit allows a turn of
    // about 0.16 degrees.
    EXPECT_GT(std::fabs(glm::dot(o.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f - 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Freezing, ::testing::ValuesIn(kFreezeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, MovingTheTransformByCodeTeleportsTheBody) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& holder = ctx.Object("Holder", {0, 0, 0});
    SceneObject& o = ctx.Object("Crate", {0, 0.5f, 0}, &holder);
    ctx.Box(o, {1, 1, 1});
    ctx.Body(o);
    ctx.Steps(20);
    // Written to the transform only, with no call on the body; the next step has to pick up the
    // new place and not write the old one back.
    o.GetTransform().SetPosition({5, 0.5f, 0});
    ctx.Steps(1);
    EXPECT_NEAR(o.GetTransform().Position().x, 5.0f, 1e-3f);
    // The crate keeps its place relative to the holder, so a shift of 7 in z takes it from (5,
    // 0.5, 0) to (5, 0.5, 7).
    holder.GetTransform().SetPosition({0, 0, 7});  // a parent moved by code takes its bodies along
    ctx.Steps(5);
    EXPECT_NEAR(o.GetTransform().Position().x, 5.0f, 0.01f);
    EXPECT_NEAR(o.GetTransform().Position().z, 7.0f, 0.01f);
    EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.02f);
}

// The counterpart of moving a parent by code: here the simulation moves the parent, and the
// child's world position must not follow although it hangs below it in the hierarchy.
TEST(Rigidbody, ChildBodyOfAMovingBodyIsNotDraggedByIt) {
    PhysicsContext ctx;
    SceneObject& cart = ctx.Object("Cart", {0, 5, 0});
    ctx.Box(cart, {1, 1, 1});
    Rigidbody& carrier = ctx.Body(cart);
    carrier.SetUseGravity(false);
    // Two metres above the cart, well beyond the 0.5 and 0.3 the shapes reach, so contact cannot
    // move it either.
    SceneObject& load = ctx.Object("Load", {0, 7, 0}, &cart);
    ctx.Sphere(load, 0.3f);
    Rigidbody& loose = ctx.Body(load);
    loose.SetUseGravity(false);
    carrier.SetVelocity({3, 0, 0});
    ctx.Steps(50);
    // 3 m/s for 50 steps of 0.02 s.
    EXPECT_NEAR(cart.GetTransform().Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(load.GetTransform().Position().x, 0.0f, 1e-3f) << "a dynamic child keeps its own motion";
}

TEST(Rigidbody, AddingAndRemovingBodiesAtRunTimeRebuildsCleanly) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& o = ctx.Object("Crate", {0, 3, 0});
    BoxCollider& box = ctx.Box(o, {1, 1, 1});
    ctx.Steps(10);
    EXPECT_EQ(o.GetTransform().Position().y, 3.0f) << "a collider alone is static";
    EXPECT_TRUE(box.IsStatic());

    // A pointer, since the body is destroyed and a new one added further down.
    Rigidbody* rb = &ctx.Body(o);
    EXPECT_EQ(box.AttachedRigidbody(), rb);
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);  // works before the body is built
    ctx.Steps(10);
    // Ten steps fall about 0.22 m and drift 1 m/s * 0.2 s = 0.2 m in z, so both limits are passed
    // with room to spare.
    EXPECT_LT(o.GetTransform().Position().y, 2.9f);
    EXPECT_GT(o.GetTransform().Position().z, 0.1f);

    ctx.World().Destroy(*rb);
    // The removal gets one step to take effect before the place is noted; from then on the crate
    // may not move at all.
    ctx.Steps(1);
    const glm::vec3 stopped = o.GetTransform().Position();
    ctx.Steps(10);
    EXPECT_EQ(o.GetTransform().Position(), stopped) << "static again once the body is gone";

    // The old pointer is dead after Destroy and has to be replaced before use.
    rb = &ctx.Body(o);
    ctx.Steps(200);
    EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.03f);

    // Many bodies come and go; nothing stays behind.
    const PhysicsSystem::Counts before = ctx.Physics().DebugCounts();
    // Each round makes 20 objects with two colliders and a body, and a child with a collider of
    // its own, so separate and shared collider objects both come and go. The row stands at z 5,
    // away from the resting crate.
    for (int round = 0; round < 5; ++round) {
        // Only the parents are kept, and only for this round: the pointers dangle once the objects
        // are destroyed, and the children go with their parents.
        std::vector<SceneObject*> made;
        for (int i = 0; i < 20; ++i) {
            SceneObject& m = ctx.Object("Temp", {static_cast<float>(i), 2, 5});
            ctx.Box(m, {0.5f, 0.5f, 0.5f});
            ctx.Sphere(m, 0.3f, true);
            ctx.Body(m);
            SceneObject& child = ctx.Object("TempChild", {static_cast<float>(i), 3, 5}, &m);
            ctx.Sphere(child, 0.2f);
            made.push_back(&m);
        }
        ctx.Steps(3);
        for (SceneObject* m : made) ctx.World().Destroy(*m);
        // Lets the removals reach the simulation before the next round or the final count.
        ctx.Steps(1);
    }
    // A leak of one item per object would show as a difference of 100 after five rounds.
    const PhysicsSystem::Counts after = ctx.Physics().DebugCounts();
    EXPECT_EQ(after.bodies, before.bodies);
    EXPECT_EQ(after.colliderObjects, before.colliderObjects);
    EXPECT_EQ(after.worldObjects, before.worldObjects);
    EXPECT_EQ(after.shapes, before.shapes);
}

TEST(Rigidbody, CollidersOfTheBodysObjectFormOneShape) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& o = ctx.Object("Dumbbell", {0, 3, 0});
    auto& left = o.AddComponent<SphereCollider>();
    left.SetRadius(0.5f);
    left.SetCenter({-1, 0, 0});
    auto& right = o.AddComponent<SphereCollider>();
    right.SetRadius(0.5f);
    right.SetCenter({1, 0, 0});
    // Added after the colliders, so the body has to gather those already on the object.
    ctx.Body(o);
    ctx.Steps(200);
    EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.03f) << "rests on both balls";
    EXPECT_NEAR(o.GetTransform().Position().x, 0.0f, 0.05f);
    const PhysicsSystem::Counts counts = ctx.Physics().DebugCounts();
    // Two spheres and one body must give one simulated body; a collider object for each sphere
    // would raise the next count above 1.
    EXPECT_EQ(counts.bodies, 1u);
    EXPECT_EQ(counts.colliderObjects, 1u) << "only the floor has an object of its own";
    // A ray finds the part it hits; a disabled part leaves the shape.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &right);
    EXPECT_EQ(hit.rigidbody, o.GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &left);
    // No step follows, so the change must reach queries directly, and the dumbbell has had no time
    // to tip over.
    right.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    // With the right ball gone the same ray passes on to the floor below it.
    EXPECT_EQ(hit.collider->Object().Name(), "Floor");
    ASSERT_TRUE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &left);
}

}  // namespace

// A row of boxes side by side on the floor falls asleep box by box; a box dropped on one end
// wakes what it lands on, not the far end of the row, and everything is asleep again soon.
// A body asleep for a while leaves the per-step walks; whatever code then does to it (or to
// what holds it) must still reach the simulation at the next step.
TEST(Rigidbody, ALongAsleepBodyTakesWhatCodeDoesToIt) {
    // One action on a sleeping crate and the check made 25 steps later. Both are plain function
    // pointers, so the lambdas in the table cannot capture; they work only on what they are
    // handed.
    struct Case {
        const char* what;
        void (*act)(SceneObject& holder, Rigidbody& rb);
        bool (*holds)(const SceneObject& crate, const Rigidbody& rb);
    };
    // Limits are set so that an ignored action fails. A turn counts from a half-angle cosine of
    // 0.999, about 5 degrees. The crate sent through the floor falls about 1.27 m in 25 steps,
    // from 0.5 to -0.77, well below -0.5.
    const Case cases[] = {
        {"a velocity set moves it", [](SceneObject&, Rigidbody& rb) { rb.SetVelocity({2, 0, 0}); },
         [](const SceneObject& o, const Rigidbody&) { return o.GetTransform().Position().x > 0.2f; }},
        {"an impulse moves it", [](SceneObject&, Rigidbody& rb) { rb.AddForce({0, 0, 3}, ForceMode::Impulse); },
         [](const SceneObject& o, const Rigidbody&) { return o.GetTransform().Position().z > 0.2f; }},
        {"a torque impulse turns it", [](SceneObject&, Rigidbody& rb) { rb.AddTorque({0, 4, 0}, ForceMode::Impulse); },
         [](const SceneObject& o, const Rigidbody&) { return std::fabs(glm::dot(o.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))) < 0.999f; }},
        {"a teleport places it", [](SceneObject&, Rigidbody& rb) { rb.GetTransform().SetPosition({-3, 0.5f, 0}); },
         [](const SceneObject& o, const Rigidbody&) { return std::fabs(o.GetTransform().Position().x + 3.0f) < 0.01f; }},
        {"its holder moved takes it along", [](SceneObject& holder, Rigidbody&) { holder.GetTransform().SetPosition({0, 0, 4}); },
         [](const SceneObject& o, const Rigidbody&) { return std::fabs(o.GetTransform().Position().z - 4.0f) < 0.01f; }},
        {"made kinematic it stays where code puts it",
         [](SceneObject&, Rigidbody& rb) {
             // Kinematic first, then the move: a crate that was still dynamic would fall about
             // 1.27 m from there before the check.
             rb.SetIsKinematic(true);
             rb.GetTransform().SetPosition({0, 3, 0});
         },
         [](const SceneObject& o, const Rigidbody& rb) { return rb.IsKinematic() && std::fabs(o.GetTransform().Position().y - 3.0f) < 1e-3f; }},
        {"no gravity and a push up lifts it",
         [](SceneObject&, Rigidbody& rb) {
             // Without gravity, 1 m/s for half a second lifts the crate from 0.5 to about 1.0; if
             // gravity still acted, the push would be spent long before 0.8.
             rb.SetUseGravity(false);
             rb.AddForce({0, 1, 0}, ForceMode::VelocityChange);
         },
         [](const SceneObject& o, const Rigidbody&) { return o.GetTransform().Position().y > 0.8f; }},
        {"put on a layer that misses the floor it falls through", [](SceneObject&, Rigidbody& rb) { rb.Object().SetLayer(8); },
         [](const SceneObject& o, const Rigidbody&) { return o.GetTransform().Position().y < -0.5f; }},
    };
    ProjectSettings settings;
    settings.fixedTimeStep = kStep;
    settings.layers[8] = "Falling";
    // Both orders of the pair are cleared, so the answer is the same whichever layer is looked up
    // first.
    settings.collides[0][8] = settings.collides[8][0] = false;
    for (const Case& c : cases) {
        // A new scene for each case, so one action cannot disturb the next.
        PhysicsContext ctx(settings);
        ctx.Floor();
        SceneObject& holder = ctx.Object("Holder", {0, 0, 0});
        SceneObject& o = ctx.Object("Crate", {0, 0.5f, 0}, &holder);
        ctx.Box(o, {1, 1, 1});
        Rigidbody& rb = ctx.Body(o);
        ctx.Steps(150);  // three seconds at rest
        // An awake crate would prove nothing about sleeping ones, so the test ends here if it is
        // not asleep.
        ASSERT_TRUE(rb.IsSleeping()) << c.what;
        c.act(holder, rb);
        ctx.Steps(25);
        EXPECT_TRUE(c.holds(o, rb)) << c.what << ": crate at " << o.GetTransform().Position().x << ", "
                                    << o.GetTransform().Position().y << ", " << o.GetTransform().Position().z;
    }
}

TEST(Rigidbody, ALongAsleepBodyDestroyedIsGoneFromQueriesAtOnce) {
    PhysicsContext ctx;
    ctx.Floor();
    SceneObject& o = ctx.Object("Crate", {0, 0.5f, 0});
    BoxCollider& box = ctx.Box(o, {1, 1, 1});
    Rigidbody& rb = ctx.Body(o);
    ctx.Steps(150);
    ASSERT_TRUE(rb.IsSleeping());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &box);
    const std::size_t bodies = ctx.Physics().DebugCounts().bodies;
    ctx.World().Destroy(o);  // it goes at the end of the frame; queries miss it from now on
    // The ray still hits something, as the floor lies under the crate. Only the address of the box
    // is compared.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NE(hit.collider, &box);
    EXPECT_EQ(ctx.Physics().DebugCounts().bodies, bodies - 1) << "the body left the simulation with its collider";
}

TEST(Rigidbody, ATouchWakesOnlyWhatItTouchesAndRestingBoxesSleepSoon) {
    PhysicsContext ctx;
    ctx.Floor();
    std::vector<Rigidbody*> row;
    for (int i = 0; i < 12; ++i) {
        // Boxes 0.5 m wide at 0.5 m spacing stand face to face, so waking could spread along the
        // row from neighbour to neighbour.
        SceneObject& o = ctx.Object("Box" + std::to_string(i), {static_cast<float>(i) * 0.5f, 0.25f, 0.0f});
        ctx.Box(o, {0.5f, 0.5f, 0.5f});
        row.push_back(&ctx.Body(o));
    }
    ctx.Steps(50);  // one second
    for (Rigidbody* b : row) EXPECT_TRUE(b->IsSleeping()) << b->Object().Name() << " rests and sleeps within a second";

    // Its underside is at 0.75 and the first box's top at 0.5, so it falls 0.25 m and lands after
    // about a dozen steps.
    SceneObject& dropped = ctx.Object("Dropped", {0.0f, 1.0f, 0.0f});
    ctx.Box(dropped, {0.5f, 0.5f, 0.5f});
    Rigidbody& falling = ctx.Body(dropped);
    bool firstWoke = false;
    bool farWoke = false;
    // Sleep is looked at after each single step, because a box may wake and doze off again before
    // the loop ends.
    for (int s = 0; s < 40; ++s) {
        ctx.Steps(1);
        firstWoke = firstWoke || !row.front()->IsSleeping();
        farWoke = farWoke || !row.back()->IsSleeping();
    }
    EXPECT_TRUE(firstWoke) << "the box landed on wakes";
    EXPECT_FALSE(farWoke) << "the far end of the row sleeps through the landing";
    ctx.Steps(50);
    EXPECT_TRUE(falling.IsSleeping());
    // On top of the first box its centre is at 0.75, on the floor it would be at 0.25; 0.6 tells
    // the two apart.
    EXPECT_GT(dropped.GetTransform().Position().y, 0.6f) << "it rests on the box below, which held it";
    for (Rigidbody* b : row) {
        EXPECT_TRUE(b->IsSleeping());
        EXPECT_NEAR(b->Object().GetTransform().Position().y, 0.25f, 0.02f) << b->Object().Name() << " still on the floor";
    }

    // A force for one step on a sleeping box wakes it and moves it.
    const float z = row.back()->Object().GetTransform().Position().z;
    row.back()->AddForce({0.0f, 0.0f, 200.0f});
    ctx.Steps(10);
    EXPECT_GT(row.back()->Object().GetTransform().Position().z, z + 0.05f);
}
