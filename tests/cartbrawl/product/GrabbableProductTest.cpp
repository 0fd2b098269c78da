/*
 * Drives products through their life in a stepped scene: landing, being grabbed, riding a stack,
 * being dropped, thrown at a drop area and scored. The tests build their objects through Arena,
 * advance the clock in frames of 1/32 s and read the state in between, so the number of frames
 * stepped before a check is part of what is checked. Grabs and drops take effect inside the call,
 * while flights, falls and deliveries need frames to pass. Stacks are mostly loaded through
 * AddProducts, and one test walks a runner into a product to go through the touch route.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ProductFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/WorldText.h"

namespace producttest {
namespace {

class GrabbableProductTest : public ::testing::Test {
protected:
    GrabbableProductTest() : ctx(kDt, Settings()), arena(ctx) { arena.Floor(); }

    // Membership is decided by address, since the registry holds pointers.
    bool InRegistry(const product::GrabbableProduct& p) const {
        return std::find(product::GrabbableProduct::All.begin(), product::GrabbableProduct::All.end(), &p) !=
               product::GrabbableProduct::All.end();
    }
    /// Moves the kinematic runner along a straight line, a step per frame.
    void Walk(Runner& runner, const glm::vec3& to, int frames) {
        platform::Transform& t = runner.character->Object().GetTransform();
        const glm::vec3 from = t.Position();
        // Starts at 1 so that the last frame has the factor 1 and ends at the target. Positions
        // are worked out from the start point instead of being added up, so rounding does not
        // accumulate. Going from z 0 to 2.5 in 20 frames moves 0.125 per frame; zero frames move
        // nothing.
        for (int i = 1; i <= frames; ++i) {
            runner.character->GetComponent<platform::Rigidbody>()->MovePosition(
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            ctx.Step(1);
        }
    }

    // Must stay declared above the arena, which is constructed with a reference to it.
    test::SceneTestContext ctx;
    Arena arena;
};

TEST_F(GrabbableProductTest, ShowsItsValueAndJoinsTheRegistryWhileEnabled) {
    auto& kind = arena.Kind(1.0f, 12);
    product::GrabbableProduct& p = arena.Product(kind, {0.0f, 0.25f, 0.0f});
    ctx.Step(1);
    EXPECT_EQ(p.m_IncomeLabel->Text(), "$12");
    EXPECT_TRUE(InRegistry(p));
    // No frame runs before the next check, so leaving the registry has to happen inside SetActive.
    p.Object().SetActive(false);
    EXPECT_FALSE(InRegistry(p));
}

TEST_F(GrabbableProductTest, AProductInTheAirIsNotGrabbableUntilItTouchesSomething) {
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& p = arena.Product(kind, {0.0f, 3.0f, 0.0f});
    // The 0.5 box starts with its underside 2.75 above the floor and four frames are 0.125 s, so
    // it is still falling here.
    ctx.Step(4);
    EXPECT_FALSE(p.IsReady());
    EXPECT_FALSE(p.CanBeGrabbed());
    ctx.StepSeconds(1.5f);
    EXPECT_TRUE(p.IsReady());
    EXPECT_TRUE(p.CanBeGrabbed());
    EXPECT_GT(p.GetTransform().Position().y, 0.1f);  // resting on the floor, not in it
}

TEST_F(GrabbableProductTest, ADroppedProductWaitsHalfASecondBeforeItCanBeGrabbedAgain) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& p = arena.Product(kind, {5.0f, 0.25f, 5.0f});
    ctx.Step(8);
    runner.grabber->AddProducts({&p});
    // The flight onto the stack lasts half a second, so a full second leaves the product landed
    // and jointed before the drop.
    ctx.StepSeconds(1.0f);
    runner.grabber->DropAllProduct();
    // Taken with no frame since the drop, which is why the drop time can be compared for exact
    // equality.
    const float t = platform::Time::time();
    EXPECT_EQ(p.DropTime(), t);
    EXPECT_FALSE(p.IsGrabbed());
    // (frames after the drop, grabbable): 16 frames is exactly 0.5 s
    for (const auto& [frames, grabbable] : {std::pair{1, false}, std::pair{15, false}, std::pair{16, true}}) {
        while (platform::Time::time() - t < static_cast<float>(frames) * kDt) ctx.Step(1);
        // Frame counts run from the drop, not from the previous row, so the loop steps 1, then 14,
        // then 1 frame. At 15 frames 0.46875 s have passed and the product is refused; at 16 it is
        // free, so the half-second bound is inclusive.
        EXPECT_EQ(p.CanBeGrabbed(), grabbable) << frames << " frames after the drop";
    }
}

TEST_F(GrabbableProductTest, AGrabbedProductFliesOntoTheStackAndIsJointedToTheOneBelow) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    std::vector<product::GrabbableProduct*> products;
    for (int i = 0; i < 3; ++i) products.push_back(&arena.Product(kind, {4.0f + i, 0.25f, 4.0f}));
    ctx.Step(8);
    int grabbedEvents = 0;
    products[2]->OnGrabbed.Add(&grabbedEvents, [&](product::GrabbableProduct*) { ++grabbedEvents; });
    runner.grabber->AddProducts(products);
    // Checked before a frame runs: the event belongs to the take itself, not to the landing.
    EXPECT_EQ(grabbedEvents, 1);

    const int productLayer = ctx.Engine().Settings().LayerIndex("Product");
    // The state right after the take. The name carries the stack index, counted from the bottom,
    // and the body is gone for the flight, so physics cannot disturb it; a body is back once the
    // product has landed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(products[i]->Object().Name(), "item_" + std::to_string(i));
        EXPECT_EQ(products[i]->Object().Layer(), productLayer);
        EXPECT_TRUE(products[i]->IsGrabbing());
        EXPECT_EQ(products[i]->Rigidbody(), nullptr);
    }

    // one frame to take off, then fifteen of the sixteen flight frames: the third one is
    // 15/16 of the way to holder y + 0.5 + 0.5 * 2
    const float startY = products[2]->GetTransform().Position().y;
    ctx.Step(16);
    // The runner stands at y 1 and the holder 1 above it, so this is 2 and the third product aims
    // at 3.5. Starting near 0.25 it should be at about 3.3 after 15/16 of the flight. The fraction
    // of time equals the fraction of the way because the fixture's curves are linear.
    const float holderY = runner.holder->GetTransform().Position().y;
    EXPECT_NEAR(products[2]->GetTransform().Position().y, startY + (holderY + 1.5f - startY) * 15.0f / 16.0f, 1e-3f);
    EXPECT_TRUE(products[2]->IsGrabbing());

    // Well past the one flight frame that is left, so the joints exist by the time they are read.
    ctx.StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        product::GrabbableProduct& p = *products[i];
        EXPECT_FALSE(p.IsGrabbing());
        EXPECT_EQ(p.Object().Parent(), runner.holder);
        ASSERT_NE(p.Joint(), nullptr);
        ASSERT_NE(p.Rigidbody(), nullptr);
    }
    // The bottom product hangs from the kinematic anchor on the item holder, which rides
    // with the carrier; the carrier's own body is never in the stack's joints.
    platform::Rigidbody* anchor = products[0]->Joint()->ConnectedBody();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(&anchor->Object(), runner.holder);
    EXPECT_TRUE(anchor->IsKinematic());
    EXPECT_NE(anchor, runner.character->GetComponent<platform::Rigidbody>());
    // From the second product up, the connected body is the one directly below, so the stack is a
    // chain and not a fan of joints to the holder.
    EXPECT_EQ(products[1]->Joint()->ConnectedBody(), products[0]->Rigidbody());
    EXPECT_EQ(products[2]->Joint()->ConnectedBody(), products[1]->Rigidbody());
    EXPECT_EQ(products[0]->Joint()->YMotion(), platform::ConfigurableJointMotion::Locked);
    EXPECT_EQ(products[0]->Joint()->AngularZLimit().limit, 5.0f);
    EXPECT_EQ(products[0]->Joint()->MassScale(), 2.0f);

    // the pile stays on the runner: each product above the one below
    ctx.StepSeconds(1.0f);
    // Boxes of 0.5 resting on each other have centres about 0.5 apart; 0.3 leaves room for the
    // joints to give without letting two products overlap deeply.
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(products[i]->GetTransform().Position().y, products[i - 1]->GetTransform().Position().y + 0.3f);
    EXPECT_NEAR(products[0]->GetTransform().Position().y, holderY, 0.15f);
}

TEST_F(GrabbableProductTest, ASpilledProductFallsToTheFloorOnItsOriginalLayer) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& p = arena.Product(kind, {3.0f, 0.25f, 0.0f});
    ctx.Step(8);
    // Has to be read before the take, because a carried product is moved to the "Product" layer.
    const int originalLayer = p.Object().Layer();
    runner.grabber->AddProducts({&p});
    ctx.StepSeconds(1.0f);
    runner.grabber->DropAllProduct();
    // No frame has run since the drop, so unparenting, the layer and the joint are all undone
    // within the call.
    EXPECT_EQ(p.Object().Parent(), nullptr);
    EXPECT_EQ(p.Object().Layer(), originalLayer);
    EXPECT_EQ(p.Joint(), nullptr);
    EXPECT_FALSE(p.IsInDropArea());
    Walk(runner, {-3.0f, 1.0f, 0.0f}, 10);  // out from under the spilled product
    ctx.StepSeconds(2.0f);
    // At rest the centre is at 0.25. The upper bound rules out a product still held up, the lower
    // one a product sunk into the floor.
    EXPECT_LT(p.GetTransform().Position().y, 0.6f);
    EXPECT_GT(p.GetTransform().Position().y, 0.1f);
}

TEST_F(GrabbableProductTest, TouchingAProductStacksItAndTheOwnDropAreaCountsItASecondLater) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    product::DropArea& area = arena.Area(team, {0.0f, 0.0f, -8.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 7);
    product::GrabbableProduct& p = arena.Product(kind, {0.0f, 0.25f, 3.0f});
    ctx.Step(8);

    // The grabber volume reaches 0.8 ahead and the product's near face is at z 2.75, so contact
    // comes at about z 1.95, before the walk ends at 2.5.
    Walk(runner, {0.0f, 1.0f, 2.5f}, 20);
    ASSERT_TRUE(p.IsGrabbed());
    EXPECT_EQ(runner.grabber->ProductsCarryingCount(), 1);
    // Lets the flight finish, so that the walk home starts with a landed stack.
    ctx.StepSeconds(1.0f);
    ASSERT_FALSE(p.IsGrabbing());

    ASSERT_EQ(character::TeamScore::All.size(), 1u);
    character::TeamScore& score = *character::TeamScore::All.front();
    int scoreUpdates = 0;
    character::TeamScore::OnAnyScoreUpdated.Add(&scoreUpdates, [&scoreUpdates] { ++scoreUpdates; });

    // walk home; the delivery starts as the body enters the area
    platform::Transform& body = runner.character->Object().GetTransform();
    // The area's near edge is at z -6.5, about 9 units away. At 0.25 per frame 120 frames cover 30
    // units, so a delivery that does not start ends in the failed assertion below instead of an
    // endless loop.
    for (int i = 0; i < 120 && !p.IsDropping(); ++i) Walk(runner, body.Position() + glm::vec3(0.0f, 0.0f, -0.25f), 1);
    ASSERT_TRUE(p.IsDropping());
    const float thrownAt = platform::Time::time();
    // The carrier is free of the product as soon as it is thrown, while the score stays at 0 until
    // the count.
    EXPECT_EQ(runner.grabber->ProductsCarryingCount(), 0);
    EXPECT_EQ(p.DropArea(), &area);

    // The last check inside the loop falls 31 frames after the throw, at 0.96875 s. The extra 0.1
    // s below then crosses the one-second mark, which pins the count between the two.
    while (platform::Time::time() - thrownAt < 0.95f) {
        ctx.Step(1);
        EXPECT_EQ(score.Score(), 0);
        EXPECT_GT(p.GetTransform().Position().y, 0.0f);  // never through the floor
    }
    ctx.StepSeconds(0.1f);
    EXPECT_EQ(score.Score(), 7);
    EXPECT_EQ(scoreUpdates, 1);
    // Counting takes the product out of play: it is switched off, which also removes it from the
    // registry, and stays listed by the area.
    EXPECT_FALSE(p.Object().ActiveSelf());
    EXPECT_FALSE(InRegistry(p));
    EXPECT_EQ(area.DroppedProducts(), std::vector<product::GrabbableProduct*>{&p});
    EXPECT_GE(platform::Time::time() - p.DropTime(), 0.5f);  // only the area keeps it from being taken
    // The event is static and outlives this test, while the handler refers to a local counter, so
    // it has to be removed here.
    character::TeamScore::OnAnyScoreUpdated.RemoveAll(&scoreUpdates);
}

TEST_F(GrabbableProductTest, AThrowIntoAnAreaAimsAtItsCentreWithAFixedImpulse) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team2);
    product::DropArea& area = arena.Area(team, {6.0f, 0.0f, 8.0f});
    auto& kind = arena.Kind(1.0f, 3);
    product::GrabbableProduct& p = arena.Product(kind, {0.0f, 0.25f, 0.0f});
    ctx.Step(8);
    p.DropOnDropArea(&area);
    ASSERT_NE(p.Rigidbody(), nullptr);
    // Read before a frame runs, so gravity and friction have not changed it yet.
    const glm::vec3 v = p.Rigidbody()->Velocity();
    const glm::vec2 horizontal(v.x, v.z);
    // The centre is 10 units away along (0.6, 0.8), which gives a velocity of about (3, 1, 4). The
    // horizontal speed is 5 and does not follow from the distance; the dot product of 1 checks the
    // direction on its own.
    EXPECT_NEAR(glm::length(horizontal), 5.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(horizontal), glm::normalize(glm::vec2(6.0f, 8.0f))), 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 1.0f, 1e-3f);
    EXPECT_TRUE(p.IsDropping());
    EXPECT_FALSE(p.CanBeGrabbed());
}

TEST_F(GrabbableProductTest, ALooseProductRollingIntoAnyAreaCountsForThatAreasTeam) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team3);
    product::DropArea& area = arena.Area(team, {0.0f, 0.0f, 0.0f});
    auto& kind = arena.Kind(1.0f, 4);
    product::GrabbableProduct& p = arena.Product(kind, {0.0f, 0.25f, 5.0f});
    ctx.Step(8);
    // Nobody throws this product, so the count has to come from entering the volume, whose near
    // edge is at z 1.5.
    p.Rigidbody()->SetVelocity({0.0f, 0.0f, -10.0f});
    ctx.StepSeconds(2.5f);
    EXPECT_EQ(area.DroppedProducts(), std::vector<product::GrabbableProduct*>{&p});
    EXPECT_EQ(area.TeamScore()->Score(), 4);
}

TEST_F(GrabbableProductTest, ForcedTakeDuringAThrowCancelsTheCount) {
    auto& team1 = arena.Team(character::CharacterTeam::TeamType::Team1);
    product::DropArea& area = arena.Area(team1, {6.0f, 0.0f, 0.0f});
    auto& team2 = arena.Team(character::CharacterTeam::TeamType::Team2);
    product::DropArea& otherArea = arena.Area(team2, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({-4.0f, 1.0f, 4.0f}, &otherArea, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 9);
    product::GrabbableProduct& p = arena.Product(kind, {0.0f, 0.25f, 0.0f});
    ctx.Step(8);
    p.DropOnDropArea(&area);
    // Well inside the second between throw and count, so the take has a pending count to cancel.
    // The two seconds after it would reveal one that still ran.
    ctx.StepSeconds(0.3f);
    runner.grabber->AddProducts({&p});
    ctx.StepSeconds(2.0f);
    EXPECT_TRUE(area.DroppedProducts().empty());
    EXPECT_TRUE(p.Object().ActiveSelf());
    EXPECT_TRUE(runner.grabber->IsCarryingProduct(&p));
    // The throw leaves its mark although it was cancelled. That area is not the runner's own,
    // which makes the product count as another player's.
    EXPECT_EQ(p.LastDropArea(), &area);
    EXPECT_TRUE(runner.grabber->IsCarryingAnyProductFromOtherPlayer());
}

}  // namespace
}  // namespace producttest
