/*
 * Checks what a character's load, team and state do to it: weight lowers its running speed, the
 * leading team's character wears the crown, its own drop area takes its stack, and a held
 * character does nothing until it is released. The tests build an Arena, add runners and drop
 * areas, step the world so that the components can prepare, then act and read speeds, counts or
 * scores. Those about standing still, holding and delivery run for whole seconds, because drift
 * and repeated checks show only over time.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "cartbrawl/character/CharacterCarryWeightPlayerBahaviour.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/physics/PhysicMaterial.h"

namespace {

using namespace chartest;
using TeamType = ch::CharacterTeam::TeamType;

struct WeightCase {
    float penalty;
    float maxWeight;
    int products;     // of weight 2.5 each
    float expected;   // share of the top speed
};

TEST(CharacterCarryWeight, CarriedWeightSlowsByTheShareOfTheLimit) {
    // The share is 1 - penalty * weight / limit, never below 0. Six products weigh 15: against a
    // limit of 10 that gives 1 - 0.5 * 1.5 = 0.25, and against 5 it gives 1 - 0.5 * 3 = -0.5,
    // which becomes 0. A limit of 0 has to be handled apart, as it cannot be divided by.
    const WeightCase cases[] = {
        {0.5f, 10.0f, 0, 1.0f},   {0.5f, 10.0f, 2, 0.75f}, {0.5f, 10.0f, 4, 0.5f},
        {0.5f, 10.0f, 6, 0.25f},  // a stack over the limit, as after a push
        {0.5f, 5.0f, 6, 0.0f},    // far over it: stopped, never running backwards
        {0.0f, 10.0f, 4, 1.0f},   {1.0f, 10.0f, 4, 0.0f},
        {0.5f, 0.0f, 4, 1.0f},    // no weight limit: never slowed
    };
    for (const WeightCase& c : cases) {
        Arena arena;
        pr::ProductGrabberParameters parameters;
        parameters.m_MaxWeight = c.maxWeight;
        Runner r = arena.MakeRunner("Runner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f}, &parameters);
        auto& carry = r.object->AddComponent<ch::CharacterCarryWeightPlayerBahaviour>();
        carry.m_MaxVelocityPenalty = c.penalty;
        carry.m_ProductGrabber = r.grabber;
        r.movement->UpdateMaxSpeed(4.0f);
        arena.ctx.Step(2);
        arena.Load(r, arena.Kind(2.5f), c.products);
        EXPECT_FLOAT_EQ(r.movement->Speed(), 4.0f * c.expected)
            << "penalty " << c.penalty << ", limit " << c.maxWeight << ", products " << c.products;
        // The weight lowers Speed() and leaves MaxSpeed() alone, so the unladen speed is still
        // known when the stack is dropped.
        EXPECT_FLOAT_EQ(r.movement->MaxSpeed(), 4.0f);
        r.grabber->DropAllProduct();
        EXPECT_FLOAT_EQ(r.movement->Speed(), 4.0f);  // back to the unladen speed
    }
}

TEST(CharacterCarryWeight, ALimitSetAfterPreparationNeverSlows) {
    Arena arena;
    pr::ProductGrabberParameters parameters;
    Runner r = arena.MakeRunner("Runner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f}, &parameters);
    auto& carry = r.object->AddComponent<ch::CharacterCarryWeightPlayerBahaviour>();
    carry.m_ProductGrabber = r.grabber;
    arena.ctx.Step(2);
    // The grabber points at this same object, so it sees the new limit at once. The two products
    // weigh exactly 5, a full load, yet the speed stays at the top: the carry component goes by
    // the limit it met while preparing.
    parameters.m_MaxWeight = 5.0f;
    arena.Load(r, arena.Kind(2.5f), 2);
    EXPECT_FLOAT_EQ(r.movement->Speed(), r.movement->MaxSpeed());
}

/// A team's drop area with its score, and a product counted there.
struct TeamBase {
    pr::DropArea* area = nullptr;
    ch::TeamScore* score = nullptr;
};

// The base has no collider, so walking over it delivers nothing. Tests that need a delivery add a
// trigger box to the area's object themselves.
TeamBase MakeBase(Arena& arena, ch::CharacterTeam& team, const glm::vec3& at) {
    platform::World& world = arena.ctx.World();
    world.BeginBatch();
    platform::SceneObject& o = world.CreateObject("DropArea");
    o.GetTransform().SetPosition(at);
    TeamBase base;
    base.score = &o.AddComponent<ch::TeamScore>();
    base.score->m_CharacterTeam = &team;
    base.area = &o.AddComponent<pr::DropArea>();
    world.EndBatch();
    return base;
}

// Adds `value` to a base's score without a carrier. The product is made far from the runners and
// handed straight to the drop area, so no grab or trigger takes part; the step in between lets the
// new product prepare.
void Count(Arena& arena, TeamBase& base, int value) {
    pr::GrabbableProduct& product = arena.MakeProduct(arena.Kind(1.0f, value), {30.0f, 0.3f, 30.0f});
    arena.ctx.Step(1);
    base.area->ProductFinishedDrop(&product);
}

TEST(CharacterCrown, FollowsTheLeadingTeam) {
    Arena arena;
    ch::CharacterTeam& blue = arena.Team(TeamType::Team1);
    ch::CharacterTeam& orange = arena.Team(TeamType::Team2);
    // The blue base must be made before the orange one, because the tie in the table below is
    // decided by that order.
    TeamBase blueBase = MakeBase(arena, blue, {-10.0f, 0.0f, 0.0f});
    TeamBase orangeBase = MakeBase(arena, orange, {10.0f, 0.0f, 0.0f});
    Runner b = arena.MakeRunner("Blue", blue, {-3.0f, 0.0f, 0.0f});
    Runner o = arena.MakeRunner("Orange", orange, {3.0f, 0.0f, 0.0f});
    b.character->m_DropArea = blueBase.area;
    o.character->m_DropArea = orangeBase.area;
    b.crown->SetActive(true);  // every crown is hidden when the level starts
    arena.ctx.Step(2);
    EXPECT_FALSE(b.crown->ActiveSelf());
    EXPECT_FALSE(o.crown->ActiveSelf());

    struct Step {
        TeamBase* base;
        int value;
        bool blueCrowned;
        bool orangeCrowned;
    };
    // The values are added up, they are not totals: orange stands at 0, 5, 5, 5, 15 after the five
    // steps and blue at 0, 0, 5, 6, 6. The third step is the tie at 5, and the last one takes the
    // lead back for orange.
    const Step steps[] = {
        {&orangeBase, 0, false, false},  // a score of 0 is never first
        {&orangeBase, 5, false, true},
        {&blueBase, 5, true, false},     // a tie goes to the score registered first
        {&blueBase, 1, true, false},
        {&orangeBase, 10, false, true},
    };
    for (const Step& s : steps) {
        Count(arena, *s.base, s.value);
        EXPECT_EQ(b.crown->ActiveSelf(), s.blueCrowned) << "after " << s.value;
        EXPECT_EQ(o.crown->ActiveSelf(), s.orangeCrowned) << "after " << s.value;
    }
}

TEST(CharacterRegistry, ListsEnabledCharactersInEnablingOrder) {
    Arena arena;
    ch::CharacterTeam& team = arena.Team(TeamType::Team1);
    Runner first = arena.MakeRunner("First", team, {-3.0f, 0.0f, 0.0f});
    Runner second = arena.MakeRunner("Second", team, {3.0f, 0.0f, 0.0f});
    arena.ctx.Step(1);
    // The list is static and so shared by all arenas in the process. It holds exactly these two
    // only if characters from earlier tests have left it.
    ASSERT_EQ(ch::Character::All, (std::vector<ch::Character*>{first.character, second.character}));
    first.character->SetEnabled(false);
    EXPECT_EQ(ch::Character::All, (std::vector<ch::Character*>{second.character}));
    // Enabling again appends the character at the end; it does not get its old place back.
    first.character->SetEnabled(true);
    EXPECT_EQ(ch::Character::All, (std::vector<ch::Character*>{second.character, first.character}));
}

TEST(CharacterDelivery, OwnDropAreaTakesTheStackAnyOtherTakesNothing) {
    Arena arena;
    ch::CharacterTeam& blue = arena.Team(TeamType::Team1);
    ch::CharacterTeam& orange = arena.Team(TeamType::Team2);
    TeamBase own = MakeBase(arena, blue, {0.0f, 0.0f, 10.0f});
    TeamBase rival = MakeBase(arena, orange, {0.0f, 0.0f, -10.0f});
    // Each box reaches 1.5 units from its centre and the centres lie 10 units from the runner, so
    // it starts outside both.
    for (TeamBase* base : {&own, &rival}) {
        auto& trigger = base->area->Object().AddComponent<platform::BoxCollider>();
        trigger.m_IsTrigger = true;
        trigger.m_Size = {3.0f, 1.0f, 3.0f};
    }
    Runner r = arena.MakeRunner("Blue", blue, {0.0f, 0.0f, 0.0f});
    r.character->m_DropArea = own.area;
    arena.ctx.Step(2);
    arena.Load(r, arena.Kind(1.0f, 5), 2);
    // The rival area comes first, while the stack is still whole. Visiting it after the own area
    // would prove nothing, as there would be nothing left to take.
    r.object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    arena.ctx.Step(3);
    EXPECT_EQ(r.grabber->ProductsCarryingCount(), 2);
    r.object->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    arena.ctx.Step(3);
    EXPECT_EQ(r.grabber->ProductsCarryingCount(), 0);
    // The stack is off the character's back by now, but its value counts only when the drop has
    // finished. Two products of value 5 give 10.
    arena.ctx.StepSeconds(1.2f);
    EXPECT_EQ(own.area->ProductsValue(), 10);
    EXPECT_EQ(rival.area->ProductsValue(), 0);
}

}  // namespace

namespace {

/// A trigger box on a fresh object at `at`.
platform::BoxCollider& TriggerAt(Arena& arena, const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    platform::SceneObject& o = arena.ctx.World().CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& trigger = o.AddComponent<platform::BoxCollider>();
    trigger.m_IsTrigger = true;
    trigger.m_Size = size;
    return trigger;
}

// Leaves height out, so that a body settling on the floor does not count as having moved.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST(CharacterDelivery, AStackTakenInsideTheOwnAreaIsDeliveredWhileAnotherTriggerIsStayedInToo) {
    Arena arena;
    ch::CharacterTeam& blue = arena.Team(TeamType::Team1);
    // The other trigger exists before the drop area, so its stay is reported first every step.
    TriggerAt(arena, "Shop Zone", {0.0f, 0.5f, 10.0f}, {4.0f, 2.0f, 4.0f});
    TeamBase own = MakeBase(arena, blue, {0.0f, 0.0f, 10.0f});
    auto& areaTrigger = own.area->Object().AddComponent<platform::BoxCollider>();
    areaTrigger.m_IsTrigger = true;
    areaTrigger.m_Size = {3.0f, 1.0f, 3.0f};
    Runner r = arena.MakeRunner("Blue", blue, {0.0f, 0.0f, 10.0f});
    r.character->m_DropArea = own.area;
    arena.ctx.Step(5);  // inside both, nothing carried: entering delivered nothing
    arena.Load(r, arena.Kind(1.0f, 5), 2);
    ASSERT_EQ(r.grabber->ProductsCarryingCount(), 2);
    // Long enough for a stay check to take the stack and for the drop to finish and be counted.
    arena.ctx.StepSeconds(2.5f);
    EXPECT_EQ(r.grabber->ProductsCarryingCount(), 0);
    EXPECT_EQ(own.area->ProductsValue(), 10);
    EXPECT_GT(r.character->LastDeliveryCheckTime(), 0.0f);
}

/// A stack of `count` products on a character that is given no input: after its stack has
/// settled the body must stay where it stands (the stack sways on its own).
struct StillCase {
    int products;
    bool slippery;
};

class CharacterStandsStill : public ::testing::TestWithParam<StillCase> {};

TEST_P(CharacterStandsStill, WithAStackAndNoInput) {
    const StillCase c = GetParam();
    Arena arena;
    ch::CharacterTeam& blue = arena.Team(TeamType::Team1);
    // Zero friction combined by Minimum gives zero whatever the floor's own material is. With no
    // grip to hide behind, even a small push from the swaying stack would show up as drift.
    platform::PhysicMaterial ice;
    ice.m_DynamicFriction = 0.0f;
    ice.m_StaticFriction = 0.0f;
    ice.m_FrictionCombine = platform::PhysicMaterialCombine::Minimum;
    Runner r = arena.MakeRunner("Blue", blue, {0.0f, 0.0f, 0.0f});
    if (c.slippery) r.object->GetComponent<platform::CapsuleCollider>()->SetSharedMaterial(&ice);
    arena.ctx.Step(2);
    arena.Load(r, arena.Kind(1.0f, 5), c.products);
    // Run a little, then let go: the stack swings hard when the carrier stops.
    r.movement->RunTowards({0.0f, 0.0f, 1.0f});
    arena.ctx.StepSeconds(1.0f);
    r.movement->Stop();
    // Lets the swing die down before the first position is taken, so that only lasting drift is
    // measured.
    arena.ctx.StepSeconds(2.0f);
    ASSERT_EQ(r.grabber->ProductsCarryingCount(), c.products);
    const glm::vec3 settled = r.object->GetTransform().Position();
    arena.ctx.StepSeconds(4.0f);
    const glm::vec3 later = r.object->GetTransform().Position();
    // Under 1 cm/s over the four seconds.
    EXPECT_LT(HorizontalDistance(settled, later), 0.04f) << "from " << settled.x << "," << settled.z << " to " << later.x
                                                         << "," << later.z;
    EXPECT_LT(later.y, 0.1f);
    EXPECT_NE(r.grabber->StackAnchor(), nullptr);
    // A kinematic body does not give way to forces, so the swinging stack cannot drag its carrier
    // along through the anchor. The pointer is tested again here because the expectation before it
    // does not end the test when it fails.
    EXPECT_TRUE(r.grabber->StackAnchor() && r.grabber->StackAnchor()->IsKinematic());
}

INSTANTIATE_TEST_SUITE_P(Stacks, CharacterStandsStill,
                         ::testing::Values(StillCase{2, false}, StillCase{2, true}, StillCase{5, true},
                                           StillCase{8, true}));

TEST(CharacterHold, AHeldCharacterNeitherMovesNorTakesNorDelivers) {
    Arena arena;
    ch::CharacterTeam& blue = arena.Team(TeamType::Team1);
    TeamBase own = MakeBase(arena, blue, {0.0f, 0.0f, 6.0f});
    auto& areaTrigger = own.area->Object().AddComponent<platform::BoxCollider>();
    areaTrigger.m_IsTrigger = true;
    areaTrigger.m_Size = {3.0f, 1.0f, 3.0f};
    Runner r = arena.MakeRunner("Blue", blue, {0.0f, 0.0f, 0.0f});
    r.character->m_DropArea = own.area;
    arena.ctx.Step(2);
    arena.Load(r, arena.Kind(1.0f, 5), 2);
    arena.ctx.StepSeconds(1.0f);
    r.movement->RunTowards({0.0f, 0.0f, 1.0f});
    // A short run, so that the hold catches the body in motion and before the near edge of the
    // area at z = 4.5.
    arena.ctx.StepSeconds(0.3f);
    r.character->PauseGame();  // as the match's end does
    ASSERT_TRUE(r.character->IsHeld());
    const glm::vec3 at = r.object->GetTransform().Position();
    // A shove and a steer: neither moves it, and the own area just ahead is not reached.
    r.body->AddForce({0.0f, 0.0f, 20.0f}, platform::ForceMode::VelocityChange);
    r.movement->RunTowards({0.0f, 0.0f, 1.0f});
    // Lands in the middle of the character's own grab volume, so the count staying at 2 shows that
    // a held character picks nothing up.
    arena.MakeProduct(arena.Kind(1.0f, 3), at + glm::vec3(0.0f, 0.3f, 0.0f));
    arena.ctx.StepSeconds(3.0f);
    EXPECT_LT(HorizontalDistance(at, r.object->GetTransform().Position()), 0.01f);
    EXPECT_EQ(r.grabber->ProductsCarryingCount(), 2);
    // Put into its area by hand, it still delivers nothing while held.
    r.object->GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    arena.ctx.StepSeconds(1.5f);
    EXPECT_EQ(own.area->ProductsValue(), 0);
    EXPECT_EQ(r.grabber->ProductsCarryingCount(), 2);
    // The character is already inside its area when released, so the delivery must come from a
    // stay check and not from entering. That the value reaches 10 also shows that the hold lost
    // none of the stack.
    r.character->ResumeGame();
    EXPECT_FALSE(r.character->IsHeld());
    arena.ctx.StepSeconds(2.5f);
    EXPECT_EQ(own.area->ProductsValue(), 10);
}

}  // namespace
