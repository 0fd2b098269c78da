/*
 * Checks the upgrade buttons from the stored level to what the player sees: texts, grey or normal
 * images, the price paid and the haptic pulse. Two buttons on different upgrade tracks share one
 * wallet, so a purchase on one must also change the look of the other. Levels are held in the
 * preference store under the track's name, which lets tests write odd values there directly. A
 * change in the wallet redraws the buttons at once, so the tests read the labels without stepping
 * a frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/ui/UpgradeButton.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneData.h"
#include "platform/services/Haptics.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using namespace com::zarvo::cartbrawl;

namespace {

// Two buttons on two tracks; each with its texts and four images.
std::string Button(int id, const char* track) {
    // The button has the id passed in and its parts the six after it: level text +1, cost text +2,
    // background +3, inner background +4, icon +5, currency icon +6. For button 10, Text(11) is
    // therefore its level and Sprite(16) its coin. Ids of two buttons must be at least 7 apart.
    const std::string i = std::to_string(id);
    auto ref = [&](int k, const char* type) {
        return std::string(R"({"ref": )") + std::to_string(id + k) + R"(, "component": ")" + type + R"("})";
    };
    // Returns several objects joined by commas, without one at the end, so the caller can put them
    // straight into the objects array.
    return R"({"id": )" + i + R"(, "name": "Button)" + i + R"(", "components": [{"type": "UpgradeButton",
        "m_Data": {"asset": ")" + track + R"("},
        "m_LevelNumber": )" + ref(1, "TextLabel") + R"(, "m_UpgradeCost": )" + ref(2, "TextLabel") + R"(,
        "m_Background": )" + ref(3, "Image") + R"(, "m_GreyBackground": "rounded_grey",
        "m_InnerBackground": )" + ref(4, "Image") + R"(, "m_GreyInnerBackground": "rounded_grey",
        "m_Icon": )" + ref(5, "Image") + R"(, "m_GreyIcon": "speed_grey",
        "m_CurrencyIcon": )" + ref(6, "Image") + R"(, "m_GreyCurrencyIcon": "coin_grey"}]},
      {"id": )" + std::to_string(id + 1) + R"(, "parent": )" + i + R"(, "components": [{"type": "TextLabel"}]},
      {"id": )" + std::to_string(id + 2) + R"(, "parent": )" + i + R"(, "components": [{"type": "TextLabel"}]},
      {"id": )" + std::to_string(id + 3) + R"(, "parent": )" + i + R"(, "components": [{"type": "Image", "m_Sprite": "rounded"}]},
      {"id": )" + std::to_string(id + 4) + R"(, "parent": )" + i + R"(, "components": [{"type": "Image", "m_Sprite": "rounded", "m_Color": "#3366CC"}]},
      {"id": )" + std::to_string(id + 5) + R"(, "parent": )" + i + R"(, "components": [{"type": "Image", "m_Sprite": "speed"}]},
      {"id": )" + std::to_string(id + 6) + R"(, "parent": )" + i + R"(, "components": [{"type": "Image", "m_Sprite": "coin"}]})";
}

class UpgradeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PreferenceStore::CloseInstance();
        // The cast holds because SetBackend hands back the backend just installed. The pointer is
        // borrowed, and TearDown replaces that backend.
        haptics = static_cast<platform::RecordingHaptics*>(
            &platform::Haptics::SetBackend(std::make_unique<platform::RecordingHaptics>(true)));
        const std::string json = R"({"objects": [)" + Button(10, "upgrades/SpeedUpgrade") + "," +
                                 Button(20, "upgrades/CarryUpgrade") + "]}";
        scene = platform::SceneData::FromString(json, "upgrade-fixture", CARTBRAWL_SOURCE_CONTENT)->Create(ctx.World());
        ctx.Step();
        // Casting to a reference throws if the asset is of another type, so a wrong asset fails
        // here and not later through a null pointer.
        speed = &dynamic_cast<data::UpgradeData&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, "upgrades/SpeedUpgrade"));
    }
    void TearDown() override {
        platform::PreferenceStore::CloseInstance();
        platform::Haptics::SetBackend(nullptr);
    }
    std::string Text(int id) const { return scene.Find(id)->GetComponent<platform::TextLabel>()->Text(); }
    std::string Sprite(int id) const { return scene.Find(id)->GetComponent<platform::Image>()->Sprite(); }
    ui::UpgradeButton& ButtonAt(int id) const { return *scene.Find(id)->GetComponent<ui::UpgradeButton>(); }

    test::SceneTestContext ctx;
    platform::SceneInstance scene;
    data::UpgradeData* speed = nullptr;
    platform::RecordingHaptics* haptics = nullptr;
};

TEST_F(UpgradeButtonTest, ANewTrackShowsLevelOneItsCostAndGreysOutWithoutMoney) {
    // Levels are stored from zero and shown from one: nothing bought yet is level 0 and reads
    // "Level 1".
    EXPECT_EQ(Text(11), "Level 1");
    EXPECT_EQ(Text(12), std::to_string(speed->NextLevelCost()));
    EXPECT_EQ(Sprite(13), "rounded_grey");
    EXPECT_EQ(Sprite(16), "coin_grey");
    // When greyed out, the inner background is drawn in plain white, so its usual blue does not
    // tint the grey sprite.
    EXPECT_EQ(scene.Find(14)->GetComponent<platform::Image>()->Color(), glm::vec4(1.0f));
}

TEST_F(UpgradeButtonTest, BuyingWithExactMoneyLeavesZeroRaisesTheLevelAndRefreshesEveryButton) {
    const int cost = speed->NextLevelCost();
    Wallet::AddCurrency(Currency::MONEY, static_cast<float>(cost));
    EXPECT_EQ(Sprite(13), "rounded");  // the wallet event refreshed the look
    // This is the scene's #3366CC: 51/255 = 0.2, 102/255 = 0.4 and 204/255 = 0.8. The button must
    // remember the colour it replaced with white.
    EXPECT_EQ(scene.Find(14)->GetComponent<platform::Image>()->Color(), glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
    ButtonAt(10).Upgrade();
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), 0.0f);
    EXPECT_EQ(speed->CurrentLevel(), 1);
    EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("SpeedUpgrade"), 1);
    EXPECT_EQ(Text(11), "Level 2");
    EXPECT_EQ(Sprite(13), "rounded_grey");
    EXPECT_EQ(Sprite(23), "rounded_grey");  // the other button could no longer pay either
    // A purchase plays 100; a press that buys nothing plays 50, as the tests below show.
    EXPECT_EQ(haptics->Played(), std::vector<int>{100});
}

TEST_F(UpgradeButtonTest, WithoutEnoughMoneyNothingChangesButThePop) {
    Wallet::AddCurrency(Currency::MONEY, static_cast<float>(speed->NextLevelCost() - 1));
    ButtonAt(10).Upgrade();
    EXPECT_EQ(speed->CurrentLevel(), 0);
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), static_cast<float>(speed->NextLevelCost() - 1));
    EXPECT_EQ(haptics->Played(), std::vector<int>{50});
}

TEST_F(UpgradeButtonTest, TheLastLevelReadsMaxCostsNothingAndLooksAffordable) {
    // The list includes the starting level, so the last valid level is its size less one. The
    // value goes straight into the store, and the money added next makes the button redraw.
    platform::PreferenceStore::Instance().SetInt("SpeedUpgrade", static_cast<int>(speed->Levels().size()) - 1);
    Wallet::AddCurrency(Currency::MONEY, 5.0f);
    EXPECT_TRUE(speed->IsMaxLevel());
    // -1 means there is no next level; the label shows it as "--".
    EXPECT_EQ(speed->NextLevelCost(), -1);
    EXPECT_FLOAT_EQ(speed->CurrentLevelValue(), speed->Levels().back().Value);
    EXPECT_EQ(Text(11), "Level MAX");
    EXPECT_EQ(Text(12), "--");
    EXPECT_EQ(Sprite(13), "rounded");
    ButtonAt(10).Upgrade();
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), 5.0f);
    EXPECT_EQ(haptics->Played(), std::vector<int>{50});
}

TEST_F(UpgradeButtonTest, ANegativeStoredLevelIsBoughtAsLevelOneOnce) {
    // A negative level counts as 0, so the price is that of level 1. Simply adding one to the
    // stored value would give -2, and the player would have paid for nothing.
    platform::PreferenceStore::Instance().SetInt("SpeedUpgrade", -3);
    const int cost = speed->Levels()[1].Cost;
    EXPECT_EQ(speed->NextLevelCost(), cost);
    Wallet::AddCurrency(Currency::MONEY, static_cast<float>(cost));
    ButtonAt(10).Upgrade();
    EXPECT_EQ(speed->CurrentLevel(), 1) << "the money paid bought the level it was the price of";
    EXPECT_FLOAT_EQ(speed->CurrentLevelValue(), speed->Levels()[1].Value);
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), 0.0f);
}

TEST_F(UpgradeButtonTest, AStoredLevelBeyondTheListReadsAsTheLastLevel) {
    // Used directly as an index, 99 would run past the end of the list, so reading must hold it to
    // the last entry.
    platform::PreferenceStore::Instance().SetInt("SpeedUpgrade", 99);
    EXPECT_TRUE(speed->IsMaxLevel());
    EXPECT_FLOAT_EQ(speed->CurrentLevelValue(), speed->Levels().back().Value);
}

}  // namespace
