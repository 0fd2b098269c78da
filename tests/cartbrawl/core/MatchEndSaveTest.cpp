// The end of a match stores the payout and the finished-match count in one save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "cartbrawl/core/MatchEndSave.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Wallet.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PreferenceStore.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::PlayerData;
using com::zarvo::cartbrawl::core::MatchEndSave;
using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Gives each test a new empty folder opened as the process-wide store, together with a cleared
// list of sent events, so neither a stored count nor an event from another test can change what is
// checked here.
class MatchEndSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "matchend-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        PreferenceStore::OpenInstance(dir);
        platform::AnalyticsService::Reset();
    }
    void TearDown() override {
        PreferenceStore::CloseInstance();
        fs::remove_all(dir);
    }
    // Names of the design events alone, in the order Sent() lists them. The tests take back() as
    // the latest, so they call this only after a commit that should have sent one.
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> ids;
        for (const auto& e : platform::AnalyticsService::Sent())
            if (e.kind == "design") ids.push_back(e.name);
        return ids;
    }

    test::SceneTestContext ctx;
    fs::path dir;
};

TEST_F(MatchEndSaveTest, PaysThenSendsTheEndEventThenCountsTheMatchInOneSave) {
    PreferenceStore::Instance().SetInt("GAMES_PLAYED", 4);
    // Paid in before the listener is added, so the one update expected below can only come from
    // Commit.
    Wallet::AddCurrency(Currency::MONEY, 10.0f);
    int walletEvents = 0;
    Wallet::OnWalletUpdated.Add(&walletEvents, [&] { ++walletEvents; });
    ASSERT_TRUE(MatchEndSave::Commit(25.5f, true));
    Wallet::OnWalletUpdated.Remove(&walletEvents);
    // Two would mean that Commit touched the wallet more than once for a single payout.
    EXPECT_EQ(walletEvents, 1);
    // The end event names the level by the count before it rose.
    EXPECT_EQ(DesignEvents().back(), "GameEnd:Level5:Win");
    // A second store on the same folder reads what reached the disk, not the open instance's
    // memory: 10 + 25.5 = 35.5, and 4 + 1 = 5.
    const PreferenceStore saved(dir);
    EXPECT_FLOAT_EQ(saved.GetFloat("Wallet.MONEY"), 35.5f);
    EXPECT_EQ(saved.GetInt("GAMES_PLAYED"), 5);
    EXPECT_EQ(PlayerData::GamesPlayed(), 5);
}

TEST_F(MatchEndSaveTest, TheLargestCountStaysTheLargestAndStillNamesItsLevel) {
    // The largest 32-bit int. One more would overflow, so the count has to stay put, while the
    // level in the event is still count + 1, which needs a wider type: 2147483648.
    PreferenceStore::Instance().SetInt("GAMES_PLAYED", 2147483647);
    ASSERT_TRUE(MatchEndSave::Commit(1.0f, false));
    EXPECT_EQ(PlayerData::GamesPlayed(), 2147483647);
    EXPECT_EQ(DesignEvents().back(), "GameEnd:Level2147483648:Lose");
}

TEST_F(MatchEndSaveTest, AFailedSaveIsReportedAndKeepsBothInMemoryForTheNextOne) {
    // With its folder gone the store has nowhere to write, so the save inside Commit fails. The
    // store began empty, hence the count of 1 and the 5.0 of money expected in memory afterwards.
    fs::remove_all(dir);
    platform::LogCapture log;
    EXPECT_FALSE(MatchEndSave::Commit(5.0f, true));
    EXPECT_EQ(log.Count("preferences not saved"), 1) << "one save was tried, not three";
    EXPECT_FALSE(PreferenceStore::Instance().WriteProblem().empty());
    EXPECT_EQ(PlayerData::GamesPlayed(), 1);
    EXPECT_FLOAT_EQ(Wallet::GetCurrency(Currency::MONEY), 5.0f);
    // Once the folder exists again, a plain Save writes the values still held in memory and clears
    // the recorded problem; nothing has to be committed a second time.
    fs::create_directories(dir);
    EXPECT_TRUE(PreferenceStore::Instance().Save());
    EXPECT_TRUE(PreferenceStore::Instance().WriteProblem().empty());
    EXPECT_EQ(PreferenceStore(dir).GetInt("GAMES_PLAYED"), 1);
}

// A child plays out match ends as fast as it can and is killed at random moments. After
// every kill the file holds as many payouts as counted matches: never one without the
// other. CARTBRAWL_KILL_TRIALS sets the number of kills (10000 for a long run by hand).
TEST_F(MatchEndSaveTest, AKillAtAnyMomentLeavesThePayoutAndTheCountTogether) {
    const char* env = std::getenv("CARTBRAWL_KILL_TRIALS");
    // Without the variable there are 200 trials. Text that is not a number reads as 0 and is
    // raised to 1, so the loop runs at least once.
    const int trials = env ? std::max(1, std::atoi(env)) : 200;
    const float payout = 10.0f;
    // The fixed seed repeats the same waits on each run, but where a kill lands still depends on
    // how the system schedules the child.
    std::mt19937 rng(19);
    // The folder is kept from trial to trial, so the stored count carries on from here and may
    // never fall.
    int previous = 0;
    int landedMidway = 0;  // kills after which the count moved on by one
    int finished = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            platform::LogCapture quiet;
            // Reopening makes the child continue from what the last killed child left on disk,
            // instead of from the copy of the parent's store it got through fork.
            PreferenceStore::OpenInstance(dir);
            for (;;) {
                const char mark = 'S';
                // One mark goes out before each commit, so the parent can tell how far the child
                // has come. _exit leaves without running the cleanup inherited from the parent's
                // test process.
                if (::write(fds[1], &mark, 1) != 1) ::_exit(4);
                if (!MatchEndSave::Commit(payout, true)) ::_exit(5);
                platform::AnalyticsService::Reset();
            }
        }
        ::close(fds[1]);
        // 0, 1 or 2 marks. After none, the kill may even hit the child while it opens the store; a
        // second mark means that the first commit has returned.
        const int before = static_cast<int>(rng() % 3);
        char c;
        // The parent has closed its own write end, so read returns 0 if the child dies early and
        // the loop ends instead of hanging.
        for (int seen = 0; seen < before && ::read(fds[0], &c, 1) == 1; ++seen) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1200));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child to be gone ensures that nothing is still writing when the file is
        // opened below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // kill also succeeds on a child that has exited but was not yet waited for, so only the
        // status tells a real kill from an exit with 4 or 5.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        ::close(fds[0]);

        platform::LogCapture log;
        const PreferenceStore check(dir);
        ASSERT_TRUE(log.Lines().empty()) << "trial " << trial << ": " << log.Lines()[0].text;
        const int count = check.GetInt("GAMES_PLAYED");
        const float money = check.GetFloat("Wallet.MONEY");
        ASSERT_FLOAT_EQ(money, payout * static_cast<float>(count)) << "trial " << trial << ": paid without counted";
        ASSERT_GE(count, previous);
        // A rise from 12 to 15 adds 3 to finished but only 1 to landedMidway.
        finished += count - previous;
        if (count > previous) ++landedMidway;
        previous = count;
    }
    // If no child ever got as far as a save, money and count would both stay 0 and agree in every
    // trial, proving nothing.
    EXPECT_GT(finished, 0) << "the children finished saves";
    std::printf("%d kills, %d match ends stored, %d kills came after at least one stored end; payout and count "
                "always agreed\n",
                trials, finished, landedMidway);
}

}  // namespace
