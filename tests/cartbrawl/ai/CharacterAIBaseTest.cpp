/*
 * Follows one computer rival through a match: set-up, start, fetching and delivering, pause, end
 * and being knocked down. Each test builds a small arena from text with a drop area, the rival and
 * its products, then drives the rival through its character component (StartGame, PauseGame,
 * EndGame) or by raising push events. The brain answers by choosing or dropping its target product
 * and steering the navigation agent, and the tests read target, agent and position. Time advances
 * in steps of 0.02 s, so distances and waits have to fit the rival's speed.
 */
#include <gtest/gtest.h>

#include "cartbrawl/character/CharacterAI.h"
#include "cartbrawl/character/CharacterCarryWeightAIBehaviour.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/ai/CharacterAIPassive.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ai/AiScene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace {

using namespace aitest;
namespace ch = com::zarvo::cartbrawl::character;
namespace ai = com::zarvo::cartbrawl::character::ai;
namespace pr = com::zarvo::cartbrawl::product;

// Ids in the scene text. The floor has id 1 and the products start at 30, so these must stay clear
// of both.
constexpr int kArea = 10;
constexpr int kAi = 20;

// The chance of fetching a second product defaults to 0, so a rival that has its target goes
// straight home and the outcome does not depend on a random draw. The comma before the products is
// left out when there are none, which keeps the JSON valid. Home lies about 14.1 m from the
// rival's start.
std::string OneRival(const std::string& products, float chance = 0.0f) {
    return DropAreaOf(kArea, 2, {-10, 0, -10}) + ",\n" +
           Rival(kAi, "AICharacter", 2, kArea, {0, 0, 0}, "CharacterAIPassive",
                 "\"m_ChanceToGetAnotherBox\": " + std::to_string(chance)) +
           (products.empty() ? "" : ",\n" + products);
}

TEST(CharacterAIBase, SetUpCopiesTheMoverSpeedsAndWaitsSwitchedOffForTheMatch) {
    AiScene s(OneRival(Place(30, "products/Cereal", {4, 0.3f, 0})));
    auto* agent = s.Get<platform::NavMeshAgent>(kAi);
    auto* movement = s.Get<com::zarvo::characterio::CharacterIOMovement>(kAi);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    EXPECT_FLOAT_EQ(agent->Speed(), movement->MaxSpeed());
    // The mover turns in radians per second and the agent in degrees, so the copy has to convert.
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), glm::degrees(movement->RotationSpeed()));
    // The carry weight prepared after the brain, so its unladen speed is the mover's.
    EXPECT_FLOAT_EQ(s.Get<ch::CharacterCarryWeightAIBehaviour>(kAi)->OriginalSpeed(), movement->MaxSpeed());
    // The agent stays off until StartGame, which is why the orders given further down have no
    // effect.
    EXPECT_FALSE(agent->Enabled());
    // The reference is written on the CharacterAI component in the scene text; the brain must end
    // up with the same area.
    EXPECT_EQ(brain->DropArea(), s.Get<pr::DropArea>(kArea));
    EXPECT_TRUE(s.Get<platform::Rigidbody>(kAi)->IsKinematic());

    // Before the match nothing moves, whatever it is told.
    const glm::vec3 start = s.Position(kAi);
    // 2 s are 100 frames, enough for even a slow drift to exceed the tolerance.
    brain->MoveToPoint({5, 0, 5});
    brain->SearchProductToGrab();
    s.ctx.StepSeconds(2.0f);
    EXPECT_LT(glm::distance(s.Position(kAi), start), 1e-4f);
}

TEST(CharacterAIBase, StartGameLogsAndAPassiveRivalFetchesAndDelivers) {
    AiScene s(OneRival(Place(30, "products/Cereal", {4, 0.3f, 0})));
    auto* character = s.Get<ch::CharacterAI>(kAi);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    auto* product = s.Get<pr::GrabbableProduct>(30);
    character->StartGame();
    EXPECT_TRUE(s.ctx.Log().Contains("Rival20 StartGame()"));
    // StartGame chooses the target within the call, so no frame is needed before this check.
    EXPECT_EQ(brain->ProductToGrab(), product);
    EXPECT_TRUE(brain->IsValidating());
    s.ctx.StepSeconds(3.0f);
    EXPECT_EQ(product->Grabber(), brain->ProductGrabber());
    // From the cereal at (4, 0) to home at (-10, -10) is about 17.2 m, the longer leg, hence the
    // longer wait.
    s.ctx.StepSeconds(8.0f);
    EXPECT_EQ(s.Get<pr::DropArea>(kArea)->ProductsValue(), 5);
}

/// Holds a settled product still at an exact spot (kinematic, so nothing nudges it).
void Pin(AiScene& s, int id, const glm::vec3& position) {
    auto* product = s.Get<pr::GrabbableProduct>(id);
    // Made kinematic before it is moved, so gravity and contacts cannot shift it from the spot.
    // The cases at 5 and 4.99 m depend on exact positions.
    product->Rigidbody()->SetIsKinematic(true);
    product->GetTransform().SetPosition(position);
}

// Product 30 is the target, 31 stands at `first` and 32 at `second`. The name becomes part of the
// test's name, so it must hold letters, digits or underscores.
struct AnotherBoxCase {
    const char* name;
    // 1 makes the draw succeed and 0 makes it fail, so no case depends on the seed.
    float chance;
    glm::vec3 first;   // registered right after the target
    glm::vec3 second;  // registered last
    // False hands over product 31 while 30 remains the target.
    bool grabTheTarget;
    bool searchesAgain;
};

class ProductGrabbedRule : public ::testing::TestWithParam<AnotherBoxCase> {};

TEST_P(ProductGrabbedRule, OneMoreProductOnlyForTheOwnTargetAndAFreeProductCloserThanFive) {
    const AnotherBoxCase& c = GetParam();
    AiScene s(OneRival(Place(30, "products/Cereal", {1, 0.3f, 0}) + ",\n" + Place(31, "products/Cereal", c.first + glm::vec3(0, 0.3f, 0)) +
                       ",\n" + Place(32, "products/Cereal", c.second + glm::vec3(0, 0.3f, 0)),
                       c.chance));
    Pin(s, 30, {1, 0, 0});
    Pin(s, 31, c.first);
    Pin(s, 32, c.second);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    // The target is 1 m away and nearer than the other two in every case, so this search settles
    // on product 30.
    brain->SearchProductToGrab();
    ASSERT_EQ(brain->ProductToGrab(), s.Get<pr::GrabbableProduct>(30));

    // Puts the product straight into the grabber; the rival has not moved, so distances still
    // count from the origin.
    brain->ProductGrabber()->AddProducts({s.Get<pr::GrabbableProduct>(c.grabTheTarget ? 30 : 31)});
    if (c.searchesAgain) {
        ASSERT_NE(brain->ProductToGrab(), nullptr);
        // Product 30 is in its hands now, so a new target has to be another one.
        EXPECT_NE(brain->ProductToGrab(), s.Get<pr::GrabbableProduct>(30));
    } else {
        EXPECT_EQ(brain->ProductToGrab(), nullptr);  // heading home
    }
}

// The limit is strict: 4.99 m passes and 5 m does not, even with another product 2 m away. In
// NotTheTarget product 30 is still free at 1 m and the chance is 1, yet the rival goes home
// because it grabbed something else.
INSTANTIATE_TEST_SUITE_P(
    Table, ProductGrabbedRule,
    ::testing::Values(AnotherBoxCase{"NearAndLucky", 1.0f, {3, 0, 0}, {0, 0, 8}, true, true},
                      AnotherBoxCase{"ExactlyFiveIsTooFar", 1.0f, {5, 0, 0}, {0, 0, 2}, true, false},
                      AnotherBoxCase{"JustUnderFive", 1.0f, {0, 0, 4.99f}, {8, 0, 0}, true, true},
                      AnotherBoxCase{"NoChance", 0.0f, {3, 0, 0}, {0, 0, 2}, true, false},
                      // The first free one in registry order decides, though a nearer one exists.
                      AnotherBoxCase{"FirstRegisteredIsFar", 1.0f, {0, 0, 8}, {2, 0, 0}, true, false},
                      AnotherBoxCase{"NotTheTarget", 1.0f, {3, 0, 0}, {0, 0, 2}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterAIBase, NothingGrabbableSendsItHomeWithoutPolling) {
    AiScene s(OneRival(""));
    auto* character = s.Get<ch::CharacterAI>(kAi);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    character->StartGame();
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    // No retry is scheduled, so an idle rival does not look again by itself when a product turns
    // up later.
    EXPECT_FALSE(brain->IsInvoking("SearchProductToGrab"));
    EXPECT_FALSE(brain->IsValidating());
    s.ctx.StepSeconds(6.0f);
    // Measured flat, as the heights of rival and area do not matter here.
    EXPECT_LT(Flat(s.Position(kAi), s.Position(kArea)), 0.6f);
    EXPECT_FALSE(brain->IsInvoking("SearchProductToGrab"));
}

TEST(CharacterAIBase, PauseHoldsTheAgentButKeepsTheValidationAndResumeCarriesOn) {
    AiScene s(OneRival(Place(30, "products/Cereal", {8, 0.3f, 0})));
    auto* character = s.Get<ch::CharacterAI>(kAi);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    auto* agent = s.Get<platform::NavMeshAgent>(kAi);
    int pauses = 0, resumes = 0;
    // The counter's address serves as the listener's key.
    brain->OnPause.Add(&pauses, [&pauses] { ++pauses; });
    brain->OnResume.Add(&resumes, [&resumes] { ++resumes; });
    character->StartGame();
    // Long enough to be on the way, too short to cover the 8 m, so the pause catches it walking.
    s.ctx.StepSeconds(0.4f);
    character->PauseGame();
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(brain->Enabled());
    EXPECT_TRUE(agent->IsStopped());
    const glm::vec3 held = s.Position(kAi);
    s.ctx.StepSeconds(1.5f);
    EXPECT_LT(glm::distance(s.Position(kAi), held), 1e-4f);
    EXPECT_TRUE(brain->IsValidating());  // its checks go on; they take effect on resume

    character->ResumeGame();
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(brain->Enabled());
    // No new order is given after the resume; it has to finish the trip it had begun.
    s.ctx.StepSeconds(3.0f);
    EXPECT_TRUE(s.Get<pr::GrabbableProduct>(30)->IsGrabbed());
}

TEST(CharacterAIBase, EndGameStopsTheAgentAndSwitchesTheBrainOff) {
    AiScene s(OneRival(Place(30, "products/Cereal", {8, 0.3f, 0})));
    auto* character = s.Get<ch::CharacterAI>(kAi);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    character->StartGame();
    s.ctx.StepSeconds(0.3f);
    const glm::vec3 destination = s.Get<platform::NavMeshAgent>(kAi)->Destination();
    character->EndGame();
    EXPECT_FALSE(brain->Enabled());
    EXPECT_TRUE(s.Get<platform::NavMeshAgent>(kAi)->IsStopped());
    // Ending the match stops the agent but leaves its destination, so a stopped agent cannot be
    // recognised by a cleared destination.
    EXPECT_EQ(s.Get<platform::NavMeshAgent>(kAi)->Destination(), destination);
    const glm::vec3 held = s.Position(kAi);
    s.ctx.StepSeconds(1.0f);
    EXPECT_LT(glm::distance(s.Position(kAi), held), 1e-4f);
}

TEST(CharacterAIBase, KnockedDownDropsTheTargetAndTheEndOfItsOwnPushSendsItHome) {
    AiScene s(OneRival(Place(30, "products/Cereal", {8, 0.3f, 0})));
    auto* character = s.Get<ch::CharacterAI>(kAi);
    auto* brain = s.Get<ai::CharacterAIPassive>(kAi);
    auto* push = s.Get<ch::CharacterPushBehaviour>(kAi);
    character->StartGame();
    ASSERT_TRUE(brain->IsValidating());
    // Raised directly, without a collision, so just the brain's reaction is tested.
    push->OnPushed.Invoke(nullptr);
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    EXPECT_FALSE(brain->IsValidating());

    // A new target is needed first; otherwise the null check after the push would pass without the
    // event doing anything.
    brain->SearchProductToGrab();
    ASSERT_NE(brain->ProductToGrab(), nullptr);
    push->OnFinishPushing.Invoke();
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    // Gives the agent two frames to take up the way home before its destination is read.
    s.ctx.Step(2);
    EXPECT_LT(Flat(s.Get<platform::NavMeshAgent>(kAi)->Destination(), s.Position(kArea)), 0.3f);
}

}  // namespace
