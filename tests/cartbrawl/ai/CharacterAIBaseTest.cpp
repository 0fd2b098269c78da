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

namespace {

using namespace aitest;
namespace ch = com::zarvo::cartbrawl::character;
namespace ai = com::zarvo::cartbrawl::character::ai;
namespace pr = com::zarvo::cartbrawl::product;

constexpr int kArea = 10;
constexpr int kAi = 20;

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
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), glm::degrees(movement->RotationSpeed()));
    // The carry weight prepared after the brain, so its unladen speed is the mover's.
    EXPECT_FLOAT_EQ(s.Get<ch::CharacterCarryWeightAIBehaviour>(kAi)->OriginalSpeed(), movement->MaxSpeed());
    EXPECT_FALSE(agent->Enabled());
    EXPECT_EQ(brain->DropArea(), s.Get<pr::DropArea>(kArea));
    EXPECT_TRUE(s.Get<platform::Rigidbody>(kAi)->IsKinematic());

    // Before the match nothing moves, whatever it is told.
    const glm::vec3 start = s.Position(kAi);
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
    EXPECT_EQ(brain->ProductToGrab(), product);
    EXPECT_TRUE(brain->IsValidating());
    s.ctx.StepSeconds(3.0f);
    EXPECT_EQ(product->Grabber(), brain->ProductGrabber());
    s.ctx.StepSeconds(8.0f);
    EXPECT_EQ(s.Get<pr::DropArea>(kArea)->ProductsValue(), 5);
}

}  // namespace
