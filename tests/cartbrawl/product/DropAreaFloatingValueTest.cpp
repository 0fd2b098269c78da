// The shipped drop area floats the money of each delivery up over itself.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/utils/FloatingText.h"
#include "platform/data/SceneData.h"
#include "platform/engine/Content.h"
#include "platform/render/WorldText.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace pr = com::zarvo::cartbrawl::product;
namespace ut = com::zarvo::cartbrawl::utils;

struct DeliveryCase {
    const char* name;
    // Pasted as text into the scene's JSON array, so it has to be a valid JSON number.
    const char* multiplier;             // the level's value multiplier, as authored
    std::vector<const char*> products;  // one stack, thrown in together
    const char* text;
};

// Shipped kinds: Cereal 5, Soda 7, Milk 10, Tv 25.
std::string Scene(const DeliveryCase& c) {
    // The floor is 1 thick and centred at -0.5, so its top lies at height 0. The multiplier is an
    // override on the template's TeamScore, leaving the rest of the shipped drop area as it is.
    std::string json = R"({"objects": [
      {"id": 1, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [40, 1, 40]}]},
      {"id": 2, "template": "DropArea", "position": [6, 0, 3], "overrides": [
        {"component": "TeamScore", "m_ProductValuePerLevel": [)" +
                       std::string(c.multiplier) + "]}]}";
    // Products get the ids 10, 11, 12 and so on in the order listed, and the tests find them by
    // that rule.
    int id = 10;
    // They stand 1.5 apart from x = -6, on the far side from the area at (6, 0, 3): three products
    // are at -6, -4.5 and -3.
    float x = -6.0f;
    for (const char* kind : c.products) {
        json += ", {\"id\": " + std::to_string(id++) + ", \"template\": \"products/" + kind + "\", \"position\": [" +
                std::to_string(x) + ", 0.3, -6]}";
        x += 1.5f;
    }
    return json + "]}";
}

class DropAreaFloatingValueTest : public ::testing::TestWithParam<DeliveryCase> {
protected:
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    }
    std::vector<ut::FloatingText*> Texts() { return ctx.World().FindAll<ut::FloatingText>(); }

    // 50 steps make one second of game time.
    test::SceneTestContext ctx{1.0f / 50.0f};
    test::TempDataFolder m_data{"floating-value"};
};

TEST_P(DropAreaFloatingValueTest, OneDeliveryFloatsItsValueUpOverTheAreaAndGoes) {
    const DeliveryCase& c = GetParam();
    platform::SceneInstance scene = platform::SceneData::FromString(Scene(c), "floating-value")->Create(ctx.World());
    ctx.Step(2);
    auto* area = scene.Find(2)->GetComponent<pr::DropArea>();
    ASSERT_NE(area, nullptr);
    // All products are dropped before the next step, so the area receives them as one delivery.
    for (int i = 0; i < static_cast<int>(c.products.size()); ++i)
        scene.Find(10 + i)->GetComponent<pr::GrabbableProduct>()->Drop(area);
    // Products count about a second after Drop: at 0.9 seconds no text may show yet, and at 1.1
    // all have been counted.
    ctx.StepSeconds(0.9f);
    EXPECT_TRUE(Texts().empty()) << "shown before the products were counted";

    ctx.StepSeconds(0.2f);
    ASSERT_EQ(area->DroppedProducts().size(), c.products.size());
    std::vector<ut::FloatingText*> texts = Texts();
    // Has to hold before texts[0] is used below.
    ASSERT_EQ(texts.size(), 1u) << "one stack, one text";
    EXPECT_EQ(texts[0]->Label()->Text(), c.text);
    const glm::vec3 at = texts[0]->GetTransform().Position();
    // The text rises over the area at x = 6, z = 3, with some room for where exactly it appears.
    EXPECT_NEAR(at.x, 6.0f, 1.5f);
    EXPECT_NEAR(at.z, 3.0f, 1.5f);
    EXPECT_GT(at.y, 0.5f);
    ctx.StepSeconds(0.3f);
    EXPECT_GT(texts[0]->GetTransform().Position().y, at.y) << "it floats up";

    // The text has removed itself by now, so the pointers in texts must not be used any more.
    ctx.StepSeconds(1.2f);
    EXPECT_TRUE(Texts().empty()) << "still there after its time";
}

// The sums are 10 + 5 + 10 = 25, then 0.5 x 5 = 2.5, then 1.5 x (7 + 5 + 25) = 55.5, and 1.3 x (7
// + 5 + 10) = 28.6. Trailing zeros are not shown, so whole amounts read $25 and not $25.0.
INSTANTIATE_TEST_SUITE_P(
    Deliveries, DropAreaFloatingValueTest,
    ::testing::Values(DeliveryCase{"AStackOfThree", "1.0", {"Milk", "Cereal", "Milk"}, "$25"},
                      DeliveryCase{"AFractionalValue", "0.5", {"Cereal"}, "$2.5"},
                      DeliveryCase{"TheLevelMultiplier", "1.5", {"Soda", "Cereal", "Tv"}, "$55.5"},
                      // 1.3 x 7 + 1.3 x 5 + 1.3 x 10 added up in floats would not read 28.6
                      DeliveryCase{"AMultiplierWithoutFloatNoise", "1.3", {"Soda", "Cereal", "Milk"}, "$28.6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DropAreaFloatingValue, TwoDeliveriesFloatTwoValues) {
    const test::TempDataFolder data{"floating-twice"};
    {
        test::SceneTestContext ctx(1.0f / 50.0f);
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        // Scene uses only the multiplier and the products, so the name and the text stay empty.
        const DeliveryCase c{"", "1.0", {"Tv", "Soda"}, ""};
        platform::SceneInstance scene = platform::SceneData::FromString(Scene(c), "floating-twice")->Create(ctx.World());
        ctx.Step(2);
        auto* area = scene.Find(2)->GetComponent<pr::DropArea>();
        scene.Find(10)->GetComponent<pr::GrabbableProduct>()->Drop(area);
        // Half a second apart makes two deliveries, counted about 1.0 and 1.5 seconds in. The
        // check at 1.7 falls while both texts are still up.
        ctx.StepSeconds(0.5f);
        scene.Find(11)->GetComponent<pr::GrabbableProduct>()->Drop(area);
        ctx.StepSeconds(1.2f);
        std::vector<std::string> shown;
        for (auto* text : ctx.World().FindAll<ut::FloatingText>()) shown.push_back(text->Label()->Text());
        // FindAll's order is not relied on. Sorted as text, "$25" comes before "$7" because 2
        // sorts before 7.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"$25", "$7"}));
    }
}

}  // namespace
