// Rivals in small arenas built from the shipped templates: what they head for, how they
// re-decide, chase, react to special spawns and get up again.
#include <string>

#include <gtest/gtest.h>

#include "cartbrawl/ai/AiScene.h"
#include "cartbrawl/character/CharacterAI.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/ai/CharacterAIAggressive.h"
#include "cartbrawl/character/ai/CharacterAIBase.h"
#include "cartbrawl/character/ai/CharacterAISpecialProductSeeker.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace aitest;
namespace ch = com::zarvo::cartbrawl::character;
namespace ai = com::zarvo::cartbrawl::character::ai;
namespace pr = com::zarvo::cartbrawl::product;

// Object ids, used both in the arena strings and in the Get and GrabberOf lookups. Products take
// 30 to 33, the second chase area 12, and the spawner with its box 60 and 61, so a new object
// needs an id outside these.
constexpr int kArea = 10;
constexpr int kThiefArea = 11;
constexpr int kAi = 20;
constexpr int kThief = 21;
// ChaseArena writes this id as a literal 40 in its m_Player reference, so the two have to change
// together.
constexpr int kPlayer = 40;

// --- an AI and two products -------------------------------------------------------------

/// The rival between a near product (30) and a far one (31); an idle rival of another team
/// (the thief) stands in a corner, and two spare products (32, 33) lie by it.
std::string TwoProducts() {
    // From the origin, product 30 is 6 units away and 31 about 8.2, while the spares 33 and 32 lie
    // at about 14.9 and 16.4. The spares therefore never win a nearest-product search as long as
    // 30 or 31 is loose.
    return DropAreaOf(kArea, 2, {-10, 0, -10}) + ",\n" + DropAreaOf(kThiefArea, 3, {10, 0, 10}) + ",\n" +
           Rival(kAi, "AICharacter", 2, kArea, {0, 0, 0}) + ",\n" + Rival(kThief, "AICharacter", 3, kThiefArea, {12, 0, -12}) +
           ",\n" + Place(30, "products/Cereal", {6, 0.3f, 0}) + ",\n" + Place(31, "products/Soda", {-8, 0.3f, 2}) + ",\n" +
           Place(32, "products/Cereal", {13, 0.3f, -10}) + ",\n" + Place(33, "products/Cereal", {11, 0.3f, -10});
}

TEST(AiScenario, HeadsForTheNearestProductAndASnatchedTargetMakesItSearchAgainAtTheNextHalfSecond) {
    AiScene s(TwoProducts());
    auto* brain = s.Get<ai::CharacterAIBase>(kAi);
    auto* agent = s.Get<platform::NavMeshAgent>(kAi);
    auto* near = s.Get<pr::GrabbableProduct>(30);
    auto* far = s.Get<pr::GrabbableProduct>(31);
    s.Get<ch::CharacterAI>(kAi)->StartGame();
    EXPECT_EQ(brain->ProductToGrab(), near);
    EXPECT_LT(Flat(agent->Destination(), s.Position(30)), 0.2f);

    // Ten steps before the snatch and fourteen after make 24 steps of 0.02 s, and one more
    // completes 25, or 0.5 s. The half second is thus counted from StartGame; counted from the
    // snatch, the new search would come ten steps later.
    s.ctx.Step(10);
    s.GrabberOf(kThief)->AddProducts({near});  // someone else takes it
    s.ctx.Step(14);                                          // 0.48 s: not looked yet
    EXPECT_EQ(brain->ProductToGrab(), near);
    s.ctx.Step(1);                                           // 0.5 s
    EXPECT_EQ(brain->ProductToGrab(), far);
    EXPECT_LT(Flat(agent->Destination(), s.Position(31)), 0.2f);
    s.ctx.StepSeconds(4.0f);
    EXPECT_EQ(far->Grabber(), brain->ProductGrabber());
}

TEST(AiScenario, ACarryingRivalWhoseTargetIsSnatchedGoesHome) {
    AiScene s(TwoProducts());
    auto* brain = s.Get<ai::CharacterAIBase>(kAi);
    auto* agent = s.Get<platform::NavMeshAgent>(kAi);
    // Loaded before StartGame, so the very first search already runs with a product on the rival's
    // back. The ASSERT below then shows that one cereal leaves room for another; without that room
    // the rival would head home anyway and the snatch would prove nothing.
    brain->ProductGrabber()->AddProducts({s.Get<pr::GrabbableProduct>(32)});
    s.Get<ch::CharacterAI>(kAi)->StartGame();
    ASSERT_EQ(brain->ProductToGrab(), s.Get<pr::GrabbableProduct>(30));  // room for more

    s.ctx.Step(10);
    s.GrabberOf(kThief)->AddProducts({s.Get<pr::GrabbableProduct>(30)});
    s.ctx.Step(15);
    // Product 31 is still loose here. With empty hands the rival would turn to it, as in the test
    // before, so the missing target comes from the load it carries and not from a lack of
    // products.
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    EXPECT_LT(Flat(agent->Destination(), s.Position(kArea)), 0.3f);
    s.ctx.StepSeconds(6.0f);
    // The 5 is the value of a single cereal from the shipped template, so rebalancing that product
    // changes this number.
    EXPECT_EQ(s.Get<pr::DropArea>(kArea)->ProductsValue(), 5);  // the cereal it carried
}

TEST(AiScenario, ARivalKnockedDownFallsLooseAndSearchesAgainOnceUp) {
    AiScene s(TwoProducts() + ",\n" + Place(kPlayer, "Player", {-2, 0, 8}));
    auto* brain = s.Get<ai::CharacterAIBase>(kAi);
    auto* push = s.Get<ch::CharacterPushBehaviour>(kAi);
    auto* body = s.Get<platform::Rigidbody>(kAi);
    auto* agent = s.Get<platform::NavMeshAgent>(kAi);
    s.Get<ch::CharacterAI>(kAi)->StartGame();
    // 0.3 s is 15 steps, short of the half-second look, so the target checked next is still the
    // one chosen at StartGame.
    s.ctx.StepSeconds(0.3f);
    ASSERT_EQ(brain->ProductToGrab(), s.Get<pr::GrabbableProduct>(30));
    // Body and agent take turns: the body is kinematic while the agent is enabled, and the agent
    // is disabled while the body is dynamic. The checks after the fall and after the recovery
    // cover both halves of that swap.
    EXPECT_TRUE(body->IsKinematic());

    push->BePushed(s.Get<ch::CharacterPushBehaviour>(kPlayer));  // the hit of the player's push
    s.ctx.Step(2);
    EXPECT_TRUE(push->IsFalling());
    EXPECT_FALSE(body->IsKinematic());  // the impulse moves it
    EXPECT_FALSE(agent->Enabled());
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    EXPECT_FALSE(brain->IsValidating());

    // Reading the recovery time from the component keeps the test valid when it is tuned; the
    // extra 0.3 s leaves time to get up and search again.
    s.ctx.StepSeconds(push->m_RecoveryTime + 0.3f);
    EXPECT_FALSE(push->IsFalling());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(agent->Enabled());
    EXPECT_EQ(brain->ProductToGrab(), s.Get<pr::GrabbableProduct>(30));
    s.ctx.StepSeconds(4.0f);
    EXPECT_EQ(s.Get<pr::GrabbableProduct>(30)->Grabber(), brain->ProductGrabber());
}

// --- an AI and a player carrying a stack ------------------------------------------------

/// An aggressive rival at the origin that may chase the player (object 40) from `reach`.
std::string ChaseArena(const glm::vec3& player, float reach, bool playerHeldStill) {
    // A kinematic player stays exactly where it was placed, which the distance table needs. The
    // full chase passes false, because there the player has to be knocked over.
    const std::string still = playerHeldStill ? R"({"component": "Rigidbody", "m_IsKinematic": true})" : "";
    return DropAreaOf(kArea, 2, {-10, 0, -10}) + ",\n" + DropAreaOf(12, 1, {10, 0, 10}) + ",\n" +
           Rival(kAi, "AICharacterAggressive", 2, kArea, {0, 0, 0}, "CharacterAIAggressive",
                 R"("m_Player": {"ref": 40}, "m_DistanceToSeekPlayer": )" + std::to_string(reach)) +
           ",\n" + Place(kPlayer, "Player", player, still) + ",\n" + Place(30, "products/Cereal", {-12, 0.3f, 12}) + ",\n" +
           Place(31, "products/Milk", {-12, 0.3f, 11}) + ",\n" + Place(32, "products/Soda", {-11, 0.3f, 12});
}

struct ChaseCase {
    const char* name;
    // The rival stands at the origin, so the length of this vector is the distance between the
    // two.
    glm::vec3 player;
    // At most 2: the stack is filled from product 30 upwards, and 32 is already on the rival's
    // back.
    int playerStack;
    bool chases;
};

class ChaseStart : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ChaseStart, StartsAtExactlyTheReachAndThrowsTheRivalsStackDown) {
    const ChaseCase& c = GetParam();
    // StartGame is not called here, so the chase has to begin from the distance and the player's
    // stack alone.
    AiScene s(ChaseArena(c.player, 4.0f, true));
    auto* brain = s.Get<ai::CharacterAIAggressive>(kAi);
    auto* mine = brain->ProductGrabber();
    mine->AddProducts({s.Get<pr::GrabbableProduct>(32)});
    std::vector<pr::GrabbableProduct*> stack;
    for (int i = 0; i < c.playerStack; ++i) stack.push_back(s.Get<pr::GrabbableProduct>(30 + i));
    s.GrabberOf(kPlayer)->AddProducts(stack);
    // Guards the boundary case: at a reach of 4 a player at 4 is chased and one at 4.05 is not, so
    // even a small shift while loading could turn the result round.
    ASSERT_FLOAT_EQ(glm::distance(s.Position(kAi), s.Position(kPlayer)), glm::length(c.player));

    s.ctx.StepSeconds(0.5f);
    EXPECT_EQ(brain->IsSeekingPlayer(), c.chases);
    // The text contains the object's name, which ends in the rival's id, so another value for kAi
    // needs another string here.
    EXPECT_EQ(s.ctx.Log().Contains("Rival20 Seeking Player!"), c.chases);
    EXPECT_EQ(mine->ProductsCarryingCount(), c.chases ? 0 : 1);
    EXPECT_EQ(mine->IsPaused(), c.chases);
    if (c.chases) {
        // The stack lies on the floor for anyone, and the paused grabber leaves it there.
        s.ctx.StepSeconds(1.0f);
        EXPECT_FALSE(s.Get<pr::GrabbableProduct>(32)->IsGrabbed());
        EXPECT_TRUE(s.Get<pr::GrabbableProduct>(32)->CanBeGrabbed());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChaseStart,
                         ::testing::Values(ChaseCase{"AtTheReach", {4, 0, 0}, 2, true},
                                           ChaseCase{"JustBeyond", {0, 0, 4.05f}, 2, false},
                                           ChaseCase{"EmptyHandedPlayerIsSafe", {2, 0, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AiScenario, TheChaseEndsWithThePlayersStackOnTheRivalsBackAndTheRivalHeadingHome) {
    // The player is about 5.4 units away, inside the reach of 6, and its body is left dynamic.
    AiScene s(ChaseArena({5, 0, 2}, 6.0f, false));
    auto* brain = s.Get<ai::CharacterAIAggressive>(kAi);
    auto* player = s.Get<ch::CharacterPlayer>(kPlayer);
    s.GrabberOf(kPlayer)->AddProducts({s.Get<pr::GrabbableProduct>(30), s.Get<pr::GrabbableProduct>(31)});
    s.Get<ch::CharacterAI>(kAi)->StartGame();
    // Product 32 is the only loose one: the rival goes for it until it sees the player.
    s.ctx.StepSeconds(0.25f);
    ASSERT_TRUE(brain->IsSeekingPlayer());

    float caughtAt = -1.0f;
    // Stops at the first step on which the player's hands are empty, or after 400 steps (8 s). In
    // the second case caughtAt keeps its -1 and the ASSERT below reports it.
    for (int i = 0; i < 400 && caughtAt < 0.0f; ++i) {
        s.ctx.Step(1);
        if (!player->IsCarryingAnyProduct()) caughtAt = s.Now();
    }
    ASSERT_GT(caughtAt, 0.0f) << "the rival never caught the player";
    s.ctx.Step(2);
    EXPECT_FALSE(brain->IsSeekingPlayer());
    EXPECT_FALSE(brain->ProductGrabber()->IsPaused());
    // The rival had picked up nothing itself, so these two are products 30 and 31, moved over from
    // the player instead of scattered on the floor.
    EXPECT_EQ(brain->ProductGrabber()->ProductsCarryingCount(), 2);
    EXPECT_TRUE(s.Get<ch::CharacterPushBehaviour>(kPlayer)->IsFalling());
    s.ctx.StepSeconds(1.0f);
    EXPECT_LT(Flat(s.Get<platform::NavMeshAgent>(kAi)->Destination(), s.Position(kArea)), 0.3f);
}

// --- a seeker and a special spawner -----------------------------------------------------

std::string SeekerArena(const char* carried) {
    // Without a start delay and with an interval of 100, a test of a few seconds sees exactly one
    // spawn. The box is only 0.1 wide, which fixes the place where the product appears.
    return DropAreaOf(kArea, 2, {-10, 0, -10}) + ",\n" +
           Rival(kAi, "AICharacterSpecialSeeker", 2, kArea, {0, 0, 0}, "CharacterAISpecialProductSeeker",
                 R"("m_SpecialProductSpawner": {"ref": 60})") +
           ",\n" + Place(30, carried, {8, 0.3f, 8}) + ",\n" + Place(31, "products/Cereal", {9, 0.3f, 8}) + R"(,
      {"id": 60, "name": "SpecialSpawner", "components": [{"type": "ProductSpawner", "m_InitialSpawnDelay": 0,
        "m_SpawnIntervals": [100], "m_StopAfterLastInterval": true,
        "m_ProductsToSpawn": [{"template": "SpecialProduct"}], "m_AreasToSpawn": [{"ref": 61}]}]},
      {"id": 61, "name": "SpawnBox", "position": [6, 5, -4],
       "components": [{"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [0.1, 0.1, 0.1]}]})";
}

TEST(AiScenario, ASpecialSpawnMakesTheSeekerDropItsOrdinaryStackOnceTheNewProductCanBeTaken) {
    AiScene s(SeekerArena("products/Milk"));
    auto* brain = s.Get<ai::CharacterAISpecialProductSeeker>(kAi);
    brain->ProductGrabber()->AddProducts({s.Get<pr::GrabbableProduct>(30), s.Get<pr::GrabbableProduct>(31)});
    s.Get<ch::CharacterAI>(kAi)->StartGame();
    s.ctx.Step(1);

    pr::GrabbableProduct* special = nullptr;
    auto* spawner = s.Get<pr::ProductSpawner>(60);
    // Subscribed before StartSpawn, since the product appears within the next step and a later
    // listener would miss it. The address of the local variable serves as the listener's key.
    spawner->OnProductSpawned.Add(&special, [&special](pr::GrabbableProduct* p) { special = p; });
    spawner->StartSpawn();
    s.ctx.Step(1);
    ASSERT_NE(special, nullptr);
    ASSERT_TRUE(special->Data()->IsSpecial());
    int falling = 0;
    // Checks the stack on every step of the fall, so dropping it too early fails at once. The
    // limit of 200 steps (4 s) can also end the loop, hence the second ASSERT on CanBeGrabbed
    // below.
    while (!special->CanBeGrabbed() && falling < 200) {
        EXPECT_EQ(brain->ProductGrabber()->ProductsCarryingCount(), 2) << "dropped while the product was still falling";
        s.ctx.Step(1);
        ++falling;
    }
    ASSERT_GT(falling, 10);  // it fell a while from the air
    ASSERT_TRUE(special->CanBeGrabbed());
    s.ctx.Step(1);
    EXPECT_EQ(brain->ProductGrabber()->ProductsCarryingCount(), 0);
    EXPECT_EQ(brain->ProductToGrab(), special);
    s.ctx.StepSeconds(5.0f);
    EXPECT_EQ(special->Grabber(), brain->ProductGrabber());
}

TEST(AiScenario, ASeekerCarryingASpecialProductIgnoresTheNextSpawn) {
    AiScene s(SeekerArena("SpecialProduct"));
    auto* brain = s.Get<ai::CharacterAISpecialProductSeeker>(kAi);
    // A mixed stack, one special product and one cereal: a single special one is enough to make
    // the seeker ignore the spawn.
    brain->ProductGrabber()->AddProducts({s.Get<pr::GrabbableProduct>(30), s.Get<pr::GrabbableProduct>(31)});
    s.Get<ch::CharacterAI>(kAi)->StartGame();
    s.Get<pr::ProductSpawner>(60)->StartSpawn();
    // Two seconds must not be enough to get home, about 14 units away, or the stack would be
    // delivered and the count below would no longer be 2.
    s.ctx.StepSeconds(2.0f);
    EXPECT_EQ(brain->ProductGrabber()->ProductsCarryingCount(), 2);
    // It keeps walking home with its stack rather than waiting for the new one.
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    EXPECT_LT(Flat(s.Get<platform::NavMeshAgent>(kAi)->Destination(), s.Position(kArea)), 0.3f);
}

TEST(AiScenario, ASpecialProductThatFallsStraightIntoADropAreaStopsTheSeekerWaiting) {
    // The spawn box hangs over the seeker's own drop area: the product is counted there and
    // never becomes grabbable, so the wait for it has to end rather than run for ever.
    std::string arena = SeekerArena("products/Milk");
    // Has to match the text in SeekerArena character for character. Otherwise find returns npos
    // and replace throws std::out_of_range.
    const std::string box = R"("position": [6, 5, -4])";
    arena.replace(arena.find(box), box.size(), R"("position": [-10, 3, -10])");
    AiScene s(arena);
    auto* brain = s.Get<ai::CharacterAISpecialProductSeeker>(kAi);
    brain->ProductGrabber()->AddProducts({s.Get<pr::GrabbableProduct>(30)});
    s.ctx.StepSeconds(1.0f);
    // A baseline taken after a second of settling and before the spawn. Comparing with it at the
    // end reveals a leftover wait without knowing which other sequences the scene runs.
    const std::size_t running = s.ctx.Engine().Sequences().Count();

    pr::GrabbableProduct* special = nullptr;
    auto* spawner = s.Get<pr::ProductSpawner>(60);
    spawner->OnProductSpawned.Add(&special, [&special](pr::GrabbableProduct* p) { special = p; });
    spawner->StartSpawn();
    s.ctx.StepSeconds(4.0f);
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->IsInDropArea());
    EXPECT_EQ(brain->ProductGrabber()->ProductsCarryingCount(), 1);  // nothing to run for
    EXPECT_EQ(s.ctx.Engine().Sequences().Count(), running);          // no wait left behind
}

}  // namespace
