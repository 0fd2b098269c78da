/*
 * Asks where colliders are with rays, sphere casts, overlaps and bounds, often in a scene of a
 * floor, a trigger zone and a crate. Many queries run without a step after the scene was built or
 * changed, so they must pick up new positions, sizes, layers and enabled states by themselves. The
 * last suite reads a collider's world box for rotated, scaled and offset shapes.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;

namespace {

// Members are initialised in this order, so ctx must come first, and floor, zone and crate are
// created in turn, an order the overlap test relies on. The zone fills x and z from -1 to 1 and y
// from 0 to 1; the crate spans z from 3.75 to 4.25 and is 0.5 high. Only the crate gets a body and
// is put on layer 5.
struct QueryScene {
    PhysicsContext ctx;
    BoxCollider& floor = ctx.Floor();
    SceneObject& zoneObject = ctx.Object("Zone", {0, 0.5f, 0});
    BoxCollider& zone = ctx.Box(zoneObject, {2, 1, 2}, true);
    SceneObject& crateObject = ctx.Object("Crate", {0, 0.25f, 4});
    BoxCollider& crate = ctx.Box(crateObject, {0.5f, 0.5f, 0.5f});
    QueryScene() {
        ctx.Body(crateObject);
        crateObject.SetLayer(5);
    }
};

TEST(Queries, SphereCastWithZeroDirectionIsAnOverlapThatHitsTriggers) {
    QueryScene s;
    std::vector<RaycastHit> hits;
    // At y = 0.5 the sphere's lowest point is 0.4, clear of the floor, so only the zone is met. At
    // 0.05 it dips to -0.05 and meets both.
    EXPECT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.1f, glm::vec3(0.0f), 0.0f, Physics::kAllLayers, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &s.zone);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_TRUE(Physics::SphereCast({0, 0.05f, 0}, 0.1f, glm::vec3(0.0f), 0.0f, Physics::kAllLayers, hits));
    ASSERT_EQ(hits.size(), 2u) << "floor and zone, in creation order";
    EXPECT_EQ(hits[0].collider, &s.floor);
    EXPECT_EQ(hits[1].collider, &s.zone);
    // A miss also has to empty the list, which still holds two hits from the call before.
    EXPECT_FALSE(Physics::SphereCast({0, 3, 0}, 0.1f, glm::vec3(0.0f), 0.0f, Physics::kAllLayers, hits));
    EXPECT_TRUE(hits.empty());
    s.zone.SetEnabled(false);
    EXPECT_FALSE(Physics::SphereCast({0, 0.5f, 0}, 0.1f, glm::vec3(0.0f), 0.0f, Physics::kAllLayers, hits));
}

TEST(Queries, SphereCastAlongADirectionReportsNearestFirstAndObeysTheMask) {
    QueryScene s;
    std::vector<RaycastHit> hits;
    ASSERT_TRUE(Physics::SphereCast({0, 0.15f, -5}, 0.2f, {0, 0, 1}, 20.0f, Physics::kAllLayers, hits));
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &s.floor) << "the sphere touches the floor at the start";
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider, &s.zone);
    // From z = -5 to the zone's face at -1 is 4 m, and the sphere's surface arrives its radius
    // earlier, at 3.8 m. For the crate it is 8.75 - 0.2 = 8.55 m.
    EXPECT_NEAR(hits[1].distance, 5.0f - 1.0f - 0.2f, 0.02f);
    EXPECT_EQ(hits[2].collider, &s.crate);
    EXPECT_NEAR(hits[2].distance, 9.0f - 0.25f - 0.2f, 0.02f);
    EXPECT_NEAR(hits[2].normal.z, -1.0f, 0.05f);
    EXPECT_EQ(hits[2].rigidbody, s.crateObject.GetComponent<Rigidbody>());

    RaycastHit nearest;
    // The mask has one bit per layer, so 1 << 5 leaves out the zone that stands in the way.
    ASSERT_TRUE(Physics::SphereCast({0, 0.25f, -5}, 0.2f, {0, 0, 1}, nearest, 20.0f, 1 << 5));
    EXPECT_EQ(nearest.collider, &s.crate) << "only layer 5";
    EXPECT_FALSE(Physics::SphereCast({0, 0.25f, -5}, 0.2f, {0, 0, 1}, nearest, 4.0f, 1 << 5)) << "too short";
}

TEST(Queries, QueriesSeeTransformsMovedSinceTheLastStep) {
    QueryScene s;
    s.ctx.Steps(1);
    s.crateObject.GetTransform().SetPosition({10, 5, 10});
    // No step runs between the move and the query. The second lookup stays above the floor (0.25 -
    // 0.1 = 0.15), so anything found there would be the crate left behind.
    const std::vector<Collider*> there = Physics::OverlapSphere({10, 5, 10}, 0.5f);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0], &s.crate);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.25f, 4}, 0.1f).empty());
}

TEST(Queries, RaycastFindsTheNearestSurface) {
    QueryScene s;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 4}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &s.crate);
    EXPECT_NEAR(hit.distance, 10.0f - 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The inverted mask lets the ray pass the crate and reach the floor under it.
    ASSERT_TRUE(Physics::Raycast({0, 10, 4}, {0, -1, 0}, hit, Physics::kInfinity, ~(1 << 5)));
    EXPECT_EQ(hit.collider, &s.floor);
    EXPECT_FALSE(Physics::Raycast({0, 10, 4}, {0, 1, 0}, hit));
}

// A collider that stood untouched for a while leaves the per-step walks; whatever code then
// does to it (or to what holds it) is what the next query sees.
TEST(Queries, ALongUntouchedColliderIsFoundAsCodeLeftIt) {
    struct Case {
        const char* what;
        void (*act)(SceneObject& holder, BoxCollider& post);
        glm::vec3 rayFrom;  // straight down
        int mask;
        float distance;  // to the post's top (8), or the floor's (10) where the post is not met
    };
    // Rays start at y = 10. The post's top is at 2, giving 8; made 4 high around its centre at 1
    // it reaches 3, giving 7. Mask 1 means layer 0 only, so the post on layer 6 is passed by and
    // the floor is met at 10.
    const Case cases[] = {
        {"moved by code it is found at its new place", [](SceneObject&, BoxCollider& b) { b.GetTransform().SetPosition({3, 1, 0}); },
         {3, 10, 0}, Physics::kAllLayers, 8.0f},
        {"moved by code it is gone from its old place", [](SceneObject&, BoxCollider& b) { b.GetTransform().SetPosition({3, 1, 0}); },
         {0, 10, 0}, Physics::kAllLayers, 10.0f},
        {"its holder moved takes it along", [](SceneObject& h, BoxCollider&) { h.GetTransform().SetPosition({0, 0, -4}); },
         {0, 10, -4}, Physics::kAllLayers, 8.0f},
        {"made taller it is met higher up", [](SceneObject&, BoxCollider& b) { b.SetSize({1, 4, 1}); }, {0, 10, 0},
         Physics::kAllLayers, 7.0f},
        {"put on another layer a ray for its old one misses it", [](SceneObject&, BoxCollider& b) { b.Object().SetLayer(6); },
         {0, 10, 0}, 1, 10.0f},
        {"switched off it is not met", [](SceneObject&, BoxCollider& b) { b.SetEnabled(false); }, {0, 10, 0},
         Physics::kAllLayers, 10.0f},
        {"destroyed it is not met, before the frame ends", [](SceneObject&, BoxCollider& b) { b.Object().GetWorld().Destroy(b.Object()); },
         {0, 10, 0}, Physics::kAllLayers, 10.0f},
    };
    for (const Case& c : cases) {
        PhysicsContext ctx;
        ctx.Floor();  // its top at y = 0
        SceneObject& holder = ctx.Object("Holder", {0, 0, 0});
        SceneObject& postObject = ctx.Object("Post", {0, 1, 0}, &holder);
        BoxCollider& post = ctx.Box(postObject, {1, 2, 1});  // 0 to 2 high
        // Two seconds untouched; the change is then followed by a ray with no step between.
        ctx.Steps(100);
        c.act(holder, post);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.rayFrom, {0, -1, 0}, hit, Physics::kInfinity, c.mask)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
}

struct BoundsCase {
    const char* name;
    std::function<Collider&(PhysicsContext&, SceneObject&)> make;
    glm::vec3 euler, scale;
    glm::vec3 center, extents;
};

// A quarter turn about y swaps x and z, so size (2, 1, 4) gives extents (2, 0.5, 1). A sphere
// takes the largest scale on all axes: 0.5 * 3 = 1.5. The capsule's height includes its round
// ends, so 3 gives 1.5 along x.
const BoundsCase kBoundsCases[] = {
    {"BoxTurnedQuarter",
     [](PhysicsContext& c, SceneObject& o) -> Collider& { return c.Box(o, {2, 1, 4}); },
     {0, 90, 0}, {1, 1, 1}, {1, 2, 3}, {2, 0.5f, 1}},
    {"BoxWithCentreAndScale",
     [](PhysicsContext& c, SceneObject& o) -> Collider& {
         auto& b = c.Box(o, {1, 1, 1});
         // The offset is local and scaled with the object, so the world centre is at 2 + 1 * 2 = 4
         // in y.
         b.SetCenter({0, 1, 0});
         return b;
     },
     {0, 0, 0}, {2, 2, 2}, {1, 4, 3}, {1, 1, 1}},
    {"SphereTakesTheLargestScale",
     [](PhysicsContext& c, SceneObject& o) -> Collider& { return c.Sphere(o, 0.5f); },
     {30, 40, 50}, {1, 3, 1}, {1, 2, 3}, {1.5f, 1.5f, 1.5f}},
    {"CapsuleAlongX",
     [](PhysicsContext&, SceneObject& o) -> Collider& {
         auto& cap = o.AddComponent<CapsuleCollider>();
         cap.SetRadius(0.5f);
         cap.SetHeight(3.0f);
         cap.SetDirection(0);
         return cap;
     },
     {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1.5f, 0.5f, 0.5f}},
};

class ColliderBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ColliderBounds, WorldBox) {
    const BoundsCase& c = GetParam();
    PhysicsContext ctx;
    SceneObject& o = ctx.Object("Thing", {1, 2, 3});
    o.GetTransform().SetRotation(EulerDegrees(c.euler));
    o.GetTransform().SetLocalScale(c.scale);
    // Read without any step, so the box must follow from the transform as it was just set.
    const Bounds b = c.make(ctx, o).Bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], c.center[i], 1e-4f) << i;
        EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColliderBounds, ::testing::ValuesIn(kBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
