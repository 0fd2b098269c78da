/*
 * Compares how the rival personalities choose a product and what they do once their stack is gone.
 * A table test places products at exact spots, may load the rival with milk, and asks GetProduct
 * for its choice before the match starts, so nothing walks. Two further tests start the match and
 * empty the grabber: the collectors must pick a new target, while the tutorial rival keeps
 * searching without taking one. The rivals are reached through the shared base class, so one test
 * body serves several templates.
 */
#include <string>

#include <gtest/gtest.h>

#include "cartbrawl/ai/AiScene.h"
#include "cartbrawl/character/CharacterAI.h"
#include "cartbrawl/character/ai/CharacterAIBase.h"
#include "cartbrawl/character/ai/CharacterAITutorial.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace {

using namespace aitest;
namespace ch = com::zarvo::cartbrawl::character;
namespace ai = com::zarvo::cartbrawl::character::ai;
namespace pr = com::zarvo::cartbrawl::product;

// The choices get ids from 30 and the carried milk from 50, so the two ranges must not meet.
constexpr int kArea = 10;
constexpr int kAi = 20;

// An override has to name the brain component, and just the tutorial's is filled in here. For the
// other templates the name stays empty and Rival then writes no personality entry, so `fields` has
// no effect on them. The comma before `products` is unconditional, so at least one product is
// required.
std::string WithRival(const std::string& rivalTemplate, const std::string& products, const std::string& fields = "") {
    const std::string personality = rivalTemplate == "AICharacterTutorial" ? "CharacterAITutorial" : "";
    return DropAreaOf(kArea, 2, {-10, 0, -10}) + ",\n" + Rival(kAi, rivalTemplate, 2, kArea, {0, 0, 0}, personality, fields) +
           ",\n" + products;
}

void Pin(AiScene& s, int id, const glm::vec3& position) {
    auto* product = s.Get<pr::GrabbableProduct>(id);
    // Kinematic first, then placed, so physics cannot nudge it. The tie cases need distances that
    // are exactly equal.
    product->Rigidbody()->SetIsKinematic(true);
    product->GetTransform().SetPosition(position);
}

struct ChoiceCase {
    const char* name;
    const char* rival;
    // Products in registry order: template and exact spot.
    std::vector<std::pair<const char*, glm::vec3>> products;
    int milkCarried;  // weight 2 each, of the rival's 10
    int expected;     // index into `products`, -1 for none
};

class TargetChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TargetChoice, PicksAsItsPersonalityPrefers) {
    const ChoiceCase& c = GetParam();
    std::string products;
    // Ids follow the list, so entry i is object 30 + i and `expected` can be a plain index. Each
    // product is created 0.4 m higher, so that it settles on the floor before it is pinned.
    for (std::size_t i = 0; i < c.products.size(); ++i)
        products += (i ? ",\n" : "") + Place(30 + static_cast<int>(i), c.products[i].first, c.products[i].second + glm::vec3(0, 0.4f, 0));
    // Parked 12 m away and 2 m apart, so the cartons do not touch each other or the choices while
    // they settle.
    for (int i = 0; i < c.milkCarried; ++i) products += ",\n" + Place(50 + i, "products/Milk", {12.0f, 0.3f, 2.0f * i});
    AiScene s(WithRival(c.rival, products));
    for (std::size_t i = 0; i < c.products.size(); ++i) Pin(s, 30 + static_cast<int>(i), c.products[i].second);
    auto* brain = s.Get<ai::CharacterAIBase>(kAi);
    std::vector<pr::GrabbableProduct*> load;
    for (int i = 0; i < c.milkCarried; ++i) load.push_back(s.Get<pr::GrabbableProduct>(50 + i));
    // Loaded before the choice, because the weight already carried decides what still fits. With
    // no milk the list is empty.
    brain->ProductGrabber()->AddProducts(load);

    pr::GrabbableProduct* expected = c.expected < 0 ? nullptr : s.Get<pr::GrabbableProduct>(30 + c.expected);
    EXPECT_EQ(brain->GetProduct(), expected);
}

// Distances are from the rival at the origin. In the passive tie all three products are 4 m away
// and the first one listed wins. The seeker takes a special at 11 m over cereal at 2 m, and of two
// specials the one at 6 m over the one at 9 m. In the weight case 8 + 4 = 12 exceeds 10, while 8 +
// 1 = 9 fits.
INSTANTIATE_TEST_SUITE_P(
    Table, TargetChoice,
    ::testing::Values(
        ChoiceCase{"PassiveNearest", "AICharacter", {{"products/Cereal", {6, 0, 0}}, {"products/Soda", {0, 0, 3}}}, 0, 1},
        ChoiceCase{"PassiveTieKeepsRegistryOrder", "AICharacter",
                   {{"products/Cereal", {0, 0, -4}}, {"products/Soda", {4, 0, 0}}, {"products/Milk", {-4, 0, 0}}}, 0, 0},
        ChoiceCase{"PassiveAggressiveNearest", "AICharacterPassiveAggressive",
                   {{"products/Cereal", {6, 0, 0}}, {"products/Soda", {0, 0, -2}}}, 0, 1},
        ChoiceCase{"AggressiveTie", "AICharacterAggressive", {{"products/Soda", {0, 0, 5}}, {"products/Cereal", {5, 0, 0}}}, 0, 0},
        // 8 of 10 carried: the heavy set (4) is out of reach, the cereal (1) is not.
        ChoiceCase{"TooHeavyIsSkipped", "AICharacter", {{"products/Tv", {2, 0, 0}}, {"products/Cereal", {7, 0, 0}}}, 4, 1},
        ChoiceCase{"SeekerPrefersAFarSpecial", "AICharacterSpecialSeeker",
                   {{"products/Cereal", {2, 0, 0}}, {"SpecialProduct", {0, 0, 11}}}, 0, 1},
        ChoiceCase{"SeekerNearestSpecial", "AICharacterSpecialSeeker",
                   {{"SpecialProduct", {0, 0, 9}}, {"products/Cereal", {1, 0, 0}}, {"SpecialProduct", {-6, 0, 0}}}, 0, 2},
        ChoiceCase{"SeekerWithoutSpecialsTakesTheNearest", "AICharacterSpecialSeeker",
                   {{"products/Cereal", {5, 0, 0}}, {"products/Soda", {0, 0, 2}}}, 0, 1},
        ChoiceCase{"TutorialNeverChooses", "AICharacterTutorial", {{"products/Cereal", {2, 0, 0}}}, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterAIPersonalities, CollectorsSearchAgainAfterDroppingTheirStack) {
    for (const char* rival : {"AICharacter", "AICharacterPassiveAggressive", "AICharacterAggressive", "AICharacterSpecialSeeker"}) {
        SCOPED_TRACE(rival);
        AiScene s(WithRival(rival, Place(30, "products/Cereal", {12, 0.3f, 0}) + ",\n" + Place(31, "products/Soda", {0, 0.3f, 9})));
        auto* brain = s.Get<ai::CharacterAIBase>(kAi);
        // The soda at 9 m is nearer than the cereal at 12 m, so product 31 becomes the target.
        s.Get<ch::CharacterAI>(kAi)->StartGame();
        // Hands over the other product.
        brain->ProductGrabber()->AddProducts({s.Get<pr::GrabbableProduct>(30)});
        ASSERT_EQ(brain->ProductToGrab(), nullptr);  // not its target: home at once
        brain->ProductGrabber()->DropAllProduct();
        // The drop itself starts the search, with no frame in between. The answer is the soda, not
        // the cereal it has just let go.
        EXPECT_EQ(brain->ProductToGrab(), s.Get<pr::GrabbableProduct>(31));
    }
}

// The stack is listed as 31, 30, the reverse of the order in the scene, so a stack built in scene
// order would fail. The soda lies free 2 m away as a temptation.
TEST(CharacterAIPersonalities, TutorialRivalHoldsItsGivenStackAndNeverGoesForProducts) {
    AiScene s(WithRival("AICharacterTutorial",
                        Place(30, "products/Cereal", {3, 0.3f, 3}) + ",\n" + Place(31, "products/Milk", {-3, 0.3f, 3}) + ",\n" +
                            Place(32, "products/Soda", {2, 0.3f, 0}),
                        R"("m_ProductsCarrying": [{"ref": 31}, {"ref": 30}])"));
    auto* brain = s.Get<ai::CharacterAITutorial>(kAi);
    // A copy, so it stays as it was when the grabber is emptied later.
    const std::vector<pr::GrabbableProduct*> stack = brain->ProductGrabber()->CarryingProducts();
    // Stops the test here if the size is wrong, because the next lines index into the stack.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], s.Get<pr::GrabbableProduct>(31));  // list order, bottom first
    EXPECT_EQ(stack[1], s.Get<pr::GrabbableProduct>(30));
    const glm::vec3 start = s.Position(kAi);

    s.Get<ch::CharacterAI>(kAi)->StartGame();
    brain->ProductGrabber()->DropAllProduct();  // its stack is gone, as after a theft
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    // An explicit search finds nothing either, as this personality's choice is null, but it leaves
    // the next attempt scheduled.
    brain->SearchProductToGrab();
    EXPECT_EQ(brain->ProductToGrab(), nullptr);
    EXPECT_TRUE(brain->IsInvoking("SearchProductToGrab"));  // it keeps retrying
    s.ctx.StepSeconds(2.0f);
    EXPECT_TRUE(brain->IsInvoking("SearchProductToGrab"));
    EXPECT_FALSE(s.Get<pr::GrabbableProduct>(32)->IsGrabbed());
    // Still at its start after 2 s of retries: finding no target must not send it to its drop area
    // either.
    EXPECT_LT(Flat(s.Position(kAi), start), 0.1f);
}

}  // namespace
