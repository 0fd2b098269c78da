/*
 * Checks the game's real content instead of objects built in code: the product templates, the
 * weight limits and the drop area template. The fixture loads the content into a fresh engine, and
 * the tests fetch assets by path or place copies of templates in the world. Expected values are
 * mostly derived from the loaded data, so content can be retuned while the relations between the
 * values still hold.
 */
#include <gtest/gtest.h>

#include <set>

#include "ProductFixture.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/product/ProductGrabberParametersPlayer.h"
#include "platform/data/ContentDir.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/Template.h"
#include "platform/render/WorldText.h"
#include "platform/services/PreferenceStore.h"

namespace producttest {
namespace {

class ProductContentTest : public ::testing::Test {
protected:
    ProductContentTest() : ctx(kDt) {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        // Closed before and after each test, so that an open store instance is not carried from
        // one test to the next.
        platform::PreferenceStore::CloseInstance();
    }
    ~ProductContentTest() override { platform::PreferenceStore::CloseInstance(); }

    template <class T>
    T& Asset(const char* path) {
        // A cast to a reference throws if the asset has another type, so a wrong path or type
        // stops the test at once.
        return dynamic_cast<T&>(platform::ContentLibrary::Asset(platform::ContentDir(), path));
    }
    product::GrabbableProduct& Copy(const char* templ, const glm::vec3& at) {
        platform::Template& t = platform::ContentLibrary::TemplateAt(platform::ContentDir(), templ);
        // The quaternion takes w first, so this is the identity rotation.
        platform::SceneObject& o = t.Instantiate(ctx.World(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The component is dereferenced unchecked, so the template needs it on its root object.
        return *o.GetComponent<product::GrabbableProduct>();
    }

    test::SceneTestContext ctx;
};

TEST_F(ProductContentTest, ProductKindsDifferInWeightAndValueAndOneIsSpecial) {
    const char* templates[] = {"products/Cereal", "products/Soda", "products/Milk", "products/Tv", "SpecialProduct"};
    std::set<float> weights;
    std::set<int> values;
    int special = 0;
    float x = 0.0f;
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        product::GrabbableProduct& p = Copy(name, {x, 0.5f, 0.0f});
        // Spaced two units apart so the copies do not push each other.
        x += 2.0f;
        ctx.Step(1);
        ASSERT_NE(p.Data(), nullptr);
        EXPECT_EQ(p.m_IncomeLabel->Text(), std::string("$").append(std::to_string(p.Data()->Value())));
        EXPECT_NE(p.StackPoint(), nullptr);
        weights.insert(p.Data()->Weight());
        values.insert(p.Data()->Value());
        special += p.Data()->IsSpecial() ? 1 : 0;
    }
    // Sets drop duplicates, so a size of 5 means no two kinds share a weight, and likewise a
    // value.
    EXPECT_EQ(weights.size(), 5u);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(special, 1);
}

TEST_F(ProductContentTest, ThePlayersWeightLimitGrowsWithTheCarryBoostAndUpgrade) {
    auto& limits = Asset<product::ProductGrabberParametersPlayer>("grabber/Player");
    ASSERT_NE(limits.m_CarryBuff, nullptr);
    ASSERT_NE(limits.m_CarryUpgrade, nullptr);
    const float base = limits.m_MaxWeight;
    EXPECT_FLOAT_EQ(limits.MaxWeight(), base + limits.m_CarryUpgrade->CurrentLevelValue());

    // The boost alone is expected on top of the base. Together with the checks around it, this
    // means the upgrade adds nothing at its starting level.
    limits.m_CarryBuff->SetIsActive(true);
    EXPECT_FLOAT_EQ(limits.MaxWeight(), base + limits.m_CarryBuff->Value());
    limits.m_CarryBuff->SetIsActive(false);
    EXPECT_FLOAT_EQ(limits.MaxWeight(), base);

    const float before = limits.m_CarryUpgrade->CurrentLevelValue();
    limits.m_CarryUpgrade->Upgrade();
    const float after = limits.m_CarryUpgrade->CurrentLevelValue();
    // The growth is compared before it is used in the sum, otherwise an upgrade without effect
    // would pass.
    EXPECT_GT(after, before);
    EXPECT_FLOAT_EQ(limits.MaxWeight(), base + after);

    auto& rivals = Asset<product::ProductGrabberParameters>("grabber/Rival");
    EXPECT_TRUE(rivals.HasItemGrabLimit() || rivals.HasItemWeightLimit());
}

TEST_F(ProductContentTest, TheDropAreaTemplateCountsIntoItsPilesAndLabel) {
    platform::Template& t = platform::ContentLibrary::TemplateAt(platform::ContentDir(), "DropArea");
    platform::SceneObject& o = t.Instantiate(ctx.World(), {0.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* area = o.GetComponent<product::DropArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(o.CompareTag("DropArea"));
    ASSERT_EQ(area->m_MoneyPiles.size(), 2u);
    ctx.Step(1);
    ASSERT_NE(area->CharacterTeam(), nullptr);

    product::GrabbableProduct& tv = Copy("products/Tv", {8.0f, 0.5f, 0.0f});
    ctx.Step(1);
    // Calls the two ends of a delivery directly, without a throw or the wait that follows one.
    area->AddProduct(&tv);
    tv.FinishDrop();
    ctx.StepSeconds(1.0f);
    // The area's label has a space after the dollar sign, unlike the label on a product.
    EXPECT_EQ(area->m_ValueLabel->Text(), "$ " + std::to_string(tv.Data()->Value()));
    // One item per 10 of value, with halves going to the even neighbour as in the pile: a value of
    // 25 would show 2.
    EXPECT_EQ(ShownItems(*area->m_MoneyPiles[0]), static_cast<int>(std::lrint(tv.Data()->Value() / 10.0f)));
}

}  // namespace
}  // namespace producttest
