/*
 * Checks how grabbed products fly to a runner's holder, join the pile there, sway with it, change
 * colour and get dropped, and how a placement slot stacks them. MakeRunner supplies a character
 * with a grabber and a holder; tests hand products to the grabber and step the context until the
 * flight is under way or over. A product counts as grabbing during its flight and becomes a child
 * of the holder near the end of it, so parent and IsGrabbing together tell the stages apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ProductFixture.h"
#include "cartbrawl/product/DropAreaProductPlace.h"
#include "cartbrawl/product/ProductPileAnimation.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace producttest {
namespace {

class ProductStackTest : public ::testing::Test {
protected:
    ProductStackTest() : ctx(kDt, Settings()), arena(ctx) { arena.Floor(); }

    Runner MakeRunner() {
        auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
        auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
        // The runner stands at the origin while its drop area lies at (-10, 0, -10), away from
        // where these tests put their products.
        Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
        runner.character->m_CharacterTeam = &team;
        return runner;
    }
    /// A product whose look is faded on grab and release.
    product::GrabbableProduct& Painted(const glm::vec3& position, bool changeColorOnGrab = true) {
        product::GrabbableProduct& p = arena.Product(arena.Kind(1.0f, 1), position);
        auto& renderer = p.Object().AddComponent<platform::MeshRenderer>();
        // Starts from white, so a fade towards the team colour or gray can be measured, and a
        // product that is not recoloured can be recognised.
        renderer.GetMaterial().SetColor(platform::Material::c_BaseColor, glm::vec4(1.0f));
        p.m_MeshRenderer = &renderer;
        p.m_ChangeColorOnGrab = changeColorOnGrab;
        return p;
    }
    static glm::vec4 ColorOf(product::GrabbableProduct& p) {
        return p.m_MeshRenderer->GetMaterial().GetColor(platform::Material::c_BaseColor);
    }

    test::SceneTestContext ctx;
    Arena arena;
};

TEST_F(ProductStackTest, AProductAimedHigherUpWaitsForTheProductsBelowBeforeItJoinsThePile) {
    Runner runner = MakeRunner();
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& high = arena.Product(kind, {4.0f, 0.25f, 0.0f});
    product::GrabbableProduct& a = arena.Product(kind, {0.0f, 0.25f, 4.0f});
    product::GrabbableProduct& b = arena.Product(kind, {-4.0f, 0.25f, 0.0f});
    ctx.Step(8);

    // taken as the third of the stack while the holder is still empty
    high.Grab(runner.grabber, 2, true);
    ctx.StepSeconds(1.0f);
    EXPECT_TRUE(high.IsGrabbing());
    EXPECT_EQ(high.Object().Parent(), nullptr);
    const float holderY = runner.holder->GetTransform().Position().y;
    // aimed by what the grabber carried when it was taken (nothing), not by its place
    EXPECT_NEAR(high.GetTransform().Position().y, holderY + 0.5f, 1e-3f);

    runner.grabber->AddProducts({&a});
    ctx.StepSeconds(1.0f);
    EXPECT_EQ(a.Object().Parent(), runner.holder);
    EXPECT_EQ(high.Object().Parent(), nullptr);  // one product below is not enough

    runner.grabber->AddProducts({&b});
    ctx.StepSeconds(1.0f);
    // With a and b seated, the two places below are filled, so the waiting product attaches
    // without a second Grab call and gets its joint.
    EXPECT_EQ(high.Object().Parent(), runner.holder);
    EXPECT_FALSE(high.IsGrabbing());
    EXPECT_NE(high.Joint(), nullptr);
}

TEST_F(ProductStackTest, ThePileLeansFurtherTheHigherAProductSits) {
    Runner runner = MakeRunner();
    auto& kind = arena.Kind(1.0f, 1);
    std::vector<product::GrabbableProduct*> products;
    for (int i = 0; i < 3; ++i) products.push_back(&arena.Product(kind, {3.0f + i, 0.25f, 3.0f}));
    ctx.Step(8);
    runner.grabber->AddProducts(products);
    // Long enough for the three flights to end, so the whole pile takes part in the sway.
    ctx.StepSeconds(1.5f);

    auto* pile = runner.holder->GetComponent<product::ProductPileAnimation>();
    // Sets a known phase, since the counter has been advancing by an unchecked amount while the
    // products were loaded.
    pile->Counter = 1.0f;
    ctx.Step(1);
    const float phase = 1.0f + kDt * pile->m_Speed;
    EXPECT_FLOAT_EQ(pile->Counter, phase);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 local = products[static_cast<std::size_t>(i)]->GetTransform().LocalPosition();
        // The offset grows with the index: the bottom product stays at 0, while the third can
        // swing up to 0.2 along x but only 0.04 along z.
        EXPECT_NEAR(local.x, std::sin(phase) * 0.1f * static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(local.z, std::cos(phase) * 0.02f * static_cast<float>(i), 1e-5f);
    }
}

TEST_F(ProductStackTest, ThePileStopsAtAProductStillBeingPlaced) {
    Runner runner = MakeRunner();
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& bottom = arena.Product(kind, {3.0f, 0.25f, 3.0f});
    product::GrabbableProduct& top = arena.Product(kind, {4.0f, 0.25f, 3.0f});
    ctx.Step(8);
    runner.grabber->AddProducts({&bottom});
    ctx.StepSeconds(1.0f);
    runner.grabber->AddProducts({&top});
    // park a non-product child in the pile above the one still flying in
    platform::SceneObject& marker = ctx.World().CreateObject("Marker", runner.holder);
    marker.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    // the flight parents the top product and waits one frame before it is jointed
    for (int i = 0; i < 40 && top.Object().Parent() != runner.holder; ++i) ctx.Step(1);
    ASSERT_TRUE(top.IsGrabbing());
    // Fixes the sibling order as bottom, top, marker. The marker then comes after the product
    // still being placed, and its unchanged position shows that the sway did not reach past that
    // product.
    top.Object().SetSiblingIndex(1);
    marker.SetSiblingIndex(2);
    const glm::vec3 before = marker.GetTransform().LocalPosition();
    ctx.Step(1);
    EXPECT_EQ(marker.GetTransform().LocalPosition(), before);
}

TEST_F(ProductStackTest, ADropDuringTheFlightLeavesTheProductWhereItIsWithoutABody) {
    Runner runner = MakeRunner();
    product::GrabbableProduct& p = arena.Product(arena.Kind(1.0f, 1), {4.0f, 0.25f, 0.0f});
    ctx.Step(8);
    runner.grabber->AddProducts({&p});
    // A flight is still under way after a quarter of a second; elsewhere in these tests a full
    // second is allowed for it to finish.
    ctx.StepSeconds(0.25f);
    runner.grabber->DropAllProduct();
    EXPECT_FALSE(p.IsGrabbing());
    EXPECT_EQ(p.Rigidbody(), nullptr);
    const glm::vec3 at = p.GetTransform().Position();
    ctx.StepSeconds(1.0f);
    // Nothing moves the product any more: the flight has ended and there is no body for gravity to
    // pull, so it hangs where it was let go.
    EXPECT_EQ(p.GetTransform().Position(), at);
    EXPECT_EQ(p.Object().Parent(), nullptr);
}

TEST_F(ProductStackTest, GrabbedProductsTakeTheTeamsColourAndReleasedOnesFadeToGray) {
    Runner runner = MakeRunner();
    const glm::vec4 gray(0.5f, 0.5f, 0.5f, 1.0f);
    const glm::vec4 team = runner.character->CharacterTeam()->ProductColor();
    // (recoloured on grab, colour while carried)
    for (const auto& [recolour, carried] : {std::pair{true, team}, std::pair{false, glm::vec4(1.0f)}}) {
        SCOPED_TRACE(recolour);
        product::GrabbableProduct& p = Painted({4.0f, 0.25f, 0.0f}, recolour);
        ctx.Step(8);
        runner.grabber->AddProducts({&p});
        ctx.StepSeconds(0.25f);
        if (recolour) {
            const glm::vec4 midway = ColorOf(p);
            // The midway colour must differ from both white and the team colour, which shows a
            // gradual fade and not a jump.
            EXPECT_GT(glm::length(midway - glm::vec4(1.0f)), 0.05f);
            EXPECT_GT(glm::length(midway - team), 0.05f);
        }
        ctx.StepSeconds(0.5f);
        EXPECT_EQ(ColorOf(p), carried);
        runner.grabber->DropAllProduct();
        ctx.StepSeconds(0.75f);
        // Gray is expected in both cases: turning off the recolouring on grab does not turn off
        // the fade on release.
        EXPECT_EQ(ColorOf(p), gray);
        // Takes this product out of play before the next case places its own at the same spot.
        p.Object().SetActive(false);
    }
}

TEST_F(ProductStackTest, APlacementSlotStacksProductsAtTheirRotationAndForgetsTakenOnes) {
    Runner runner = MakeRunner();
    platform::SceneObject& slotObject = ctx.World().CreateObject("Slot");
    slotObject.GetTransform().SetPosition({6.0f, 0.0f, 6.0f});
    auto& slot = slotObject.AddComponent<product::DropAreaProductPlace>();
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& first = arena.Product(kind, {0.0f, 0.25f, 5.0f});
    product::GrabbableProduct& second = arena.Product(kind, {2.0f, 0.25f, 5.0f});
    first.m_DropAreaRotation = {0.0f, 90.0f, 0.0f};
    second.m_DropAreaRotation = {0.0f, 45.0f, 0.0f};
    ctx.Step(2);
    for (product::GrabbableProduct* p : {&first, &second}) p->Rigidbody()->SetIsKinematic(true);

    slot.AddProduct(&first);
    slot.AddProduct(&second);
    EXPECT_EQ(slot.ProductCount(), 2);
    // The first product takes the slot's own position, so the slot needs no offset for an empty
    // stack.
    EXPECT_EQ(first.GetTransform().Position(), glm::vec3(6.0f, 0.0f, 6.0f));
    // second sits on the first one's stacking point (0.5 above it, turned with it)
    EXPECT_NEAR(glm::length(second.GetTransform().Position() - first.StackPoint()->Position()), 0.0f, 1e-4f);
    EXPECT_EQ(first.Object().Parent(), &slotObject);
    const glm::quat expected = platform::EulerDegrees({0.0f, 45.0f, 0.0f});
    // The absolute value is needed because q and -q describe the same rotation. The second product
    // keeps its own 45 degrees and does not add the first one's 90: at 135 the dot product would
    // be about 0.71 and the check would fail.
    EXPECT_NEAR(std::abs(glm::dot(second.GetTransform().LocalRotation(), expected)), 1.0f, 1e-4f);

    first.Grab(runner.grabber, 0, true);
    // Grabbing the product is enough to take it off the slot's list; nobody tells the slot
    // separately.
    EXPECT_EQ(slot.Products, std::vector<product::GrabbableProduct*>{&second});
}

}  // namespace
}  // namespace producttest
