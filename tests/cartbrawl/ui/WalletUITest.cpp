/*
 * Checks the label that shows the player's money: its format, and that it follows the wallet.
 * Changing the wallet updates an active label at once, so no frame is stepped in between. A label
 * that is switched off misses the change and catches up when it is switched on.
 */
#include <gtest/gtest.h>

#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/ui/WalletUI.h"
#include "platform/data/SceneData.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Money", "components": [
    {"type": "TextLabel"}, {"type": "WalletUI", "m_CurrencyValue": {"ref": 1, "component": "TextLabel"}}]}
]})";

class WalletUITest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PreferenceStore::CloseInstance();
        scene = platform::SceneData::FromString(kScene, "wallet-ui")->Create(ctx.World());
        label = scene.Find(1)->GetComponent<platform::TextLabel>();
    }
    void TearDown() override {
        platform::PreferenceStore::CloseInstance();
    }

    test::SceneTestContext ctx;
    platform::SceneInstance scene;
    platform::TextLabel* label = nullptr;
};

TEST_F(WalletUITest, AFreshInstallShowsFourZeros) { EXPECT_EQ(label->Text(), "0000"); }

TEST_F(WalletUITest, ShowsTheRoundedAmountPaddedToFourDigits) {
    struct Case {
        float amount;
        const char* shown;
    };
    // Halves round up: 2.5 gives 3, where rounding to even would give 2, and 999.5 gives 1000.
    // Four digits is a minimum, so 12345 is not cut.
    for (const Case c : {Case{7.4f, "0007"}, Case{12345.0f, "12345"}, Case{2.5f, "0003"}, Case{0.49f, "0000"},
                         Case{999.5f, "1000"}}) {
        SCOPED_TRACE(c.amount);
        // The wallet is emptied first, because amounts add up: without this the second case would
        // show 12352.
        Wallet::RemoveCurrency(Currency::MONEY, Wallet::GetCurrency(Currency::MONEY));
        Wallet::AddCurrency(Currency::MONEY, c.amount);
        EXPECT_EQ(label->Text(), c.shown);
    }
}

TEST_F(WalletUITest, ALabelHiddenWhileMoneyChangesShowsTheNewAmountWhenShownAgain) {
    scene.Find(1)->SetActive(false);
    Wallet::AddCurrency(Currency::MONEY, 42.0f);
    EXPECT_EQ(label->Text(), "0000");
    scene.Find(1)->SetActive(true);
    EXPECT_EQ(label->Text(), "0042");
}

}  // namespace
