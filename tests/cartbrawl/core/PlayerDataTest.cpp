/*
 * Checks that the games-played counter is a plain int in the preference store, read as 0 while
 * absent and written to disk as soon as it is set. The fixture opens the process-wide store on a
 * new temporary folder, and PlayerData works through that store. Tests therefore look at the same
 * value from both sides, through PlayerData and through the store's key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cartbrawl/core/PlayerData.h"
#include "platform/services/PreferenceStore.h"

using com::zarvo::cartbrawl::PlayerData;
using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "playerdata-test-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
        PreferenceStore::OpenInstance(m_dir);
    }
    void TearDown() override {
        PreferenceStore::CloseInstance();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};
}  // namespace

TEST_F(PlayerDataTest, KeyIsGamesPlayed) { EXPECT_EQ(PlayerData::GAMES_PLAYED, "GAMES_PLAYED"); }

TEST_F(PlayerDataTest, AbsentCounterReadsZero) {
    // Shows that the 0 below is the default for a missing key and not a stored zero.
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("GAMES_PLAYED"));
    EXPECT_EQ(PlayerData::GamesPlayed(), 0);
}

TEST_F(PlayerDataTest, ReadsTheStoredInt) {
    PreferenceStore::Instance().SetInt("GAMES_PLAYED", 41);
    EXPECT_EQ(PlayerData::GamesPlayed(), 41);
}

TEST_F(PlayerDataTest, WritingStoresAndSavesAtOnce) {
    PlayerData::SetGamesPlayed(3);
    EXPECT_EQ(PlayerData::GamesPlayed(), 3);
    // Another store reading the same folder sees it without any further Save.
    EXPECT_EQ(PreferenceStore(m_dir).GetInt("GAMES_PLAYED"), 3);
    PlayerData::SetGamesPlayed(PlayerData::GamesPlayed() + 1);
    // Opening the folder again replaces the instance, so the 4 has to come from disk.
    PreferenceStore::OpenInstance(m_dir);  // as after a restart
    EXPECT_EQ(PlayerData::GamesPlayed(), 4);
}
