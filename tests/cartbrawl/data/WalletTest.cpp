/*
 * Checks that wallet changes go straight into the preference store under the currency's key and
 * tell listeners each time. Most tests run with no folder opened, so the fixture closes the store
 * before and after each one to drop earlier balances; the last test opens a real folder to see the
 * amount on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "cartbrawl/data/Wallet.h"
#include "platform/services/PreferenceStore.h"

namespace {

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override { platform::PreferenceStore::CloseInstance(); }
    void TearDown() override { platform::PreferenceStore::CloseInstance(); }
};

TEST_F(WalletTest, FreshInstallHoldsNothingUnderTheMoneyKey) {
    EXPECT_EQ(Wallet::KeyOf(Currency::MONEY), "Wallet.MONEY");
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), 0.0f);
}

TEST_F(WalletTest, AddThenRemoveRestoresTheAmountAndRaisesTwice) {
    int raised = 0;
    // Only the address matters: it identifies the listener for Remove.
    int key = 0;
    Wallet::OnWalletUpdated.Add(&key, [&] { ++raised; });
    Wallet::AddCurrency(Currency::MONEY, 12.5f);
    EXPECT_FLOAT_EQ(platform::PreferenceStore::Instance().GetFloat("Wallet.MONEY"), 12.5f);
    Wallet::AddCurrency(Currency::MONEY, 7.25f);
    Wallet::RemoveCurrency(Currency::MONEY, 7.25f);
    Wallet::OnWalletUpdated.Remove(&key);
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), 12.5f);
    // Two adds and one removal, one call for each.
    EXPECT_EQ(raised, 3);
}

TEST_F(WalletTest, RemovingMoreThanHeldGoesNegative) {
    Wallet::RemoveCurrency(Currency::MONEY, 5.0f);
    // The wallet does not stop at zero: 0 - 5 gives -5, so a caller has to check the balance
    // before spending.
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), -5.0f);
}

TEST_F(WalletTest, ChangesAreSavedAtOnce) {
    const auto folder = std::filesystem::temp_directory_path() / ("wallet-test-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id could hold a balance that would be
    // added to the 40.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::PreferenceStore::OpenInstance(folder);
    Wallet::AddCurrency(Currency::MONEY, 40.0f);
    {
        platform::PreferenceStore reopened(folder);  // what the next run would read
        EXPECT_FLOAT_EQ(reopened.GetFloat("Wallet.MONEY"), 40.0f);
    }
    platform::PreferenceStore::CloseInstance();
    std::filesystem::remove_all(folder);
}

}  // namespace
