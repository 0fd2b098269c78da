// SIGTERM and SIGINT end a headless autoplay run promptly and cleanly, and the progress
// file it keeps saving is whole afterwards.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StopCase {
    int signal;
    const char* name;
};

class StopSignalRun : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stop-signal-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Starts several headless autoplay matches of the first level on the test's data folder.
    pid_t Start() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string data = m_dir.string();
            std::freopen("/dev/null", "w", stdout);
            ::execl(CARTBRAWL_BINARY, CARTBRAWL_BINARY, "--headless", "--autoplay", "--matches", "40", "--seed", "5",
                    "--scene", "Level 1", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        return pid;
    }

    /// Waits (the program runs on its own clock) until `pid` ends or `limit` passes.
    static bool WaitFor(pid_t pid, std::chrono::milliseconds limit, int& status) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path m_dir;
};

TEST_P(StopSignalRun, EndsPromptlyAndLeavesTheProgressFileWhole) {
    const fs::path progress = m_dir / "prefs.json";
    const pid_t pid = Start();
    ASSERT_GT(pid, 0);
    int status = 0;
    // A match ends and saves within its first minute of wall time; then stop it while it
    // plays on and saves again at each match's end.
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!fs::exists(progress) && Clock::now() < until && ::waitpid(pid, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(progress)) << "no progress saved";
    const auto firstSave = fs::last_write_time(progress);
    while (fs::last_write_time(progress) == firstSave && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    const auto sent = Clock::now();
    const bool ended = WaitFor(pid, std::chrono::milliseconds(2000), status);
    if (!ended) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
    ASSERT_TRUE(ended) << GetParam().name << " did not end the run within 2 s";
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 0.5);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by its own way out";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(progress);
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(saved.is_discarded()) << "the progress file is not whole JSON";
    EXPECT_TRUE(saved.is_object());
    EXPECT_FALSE(saved.empty());
    // No half-written copy is left beside it either.
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalRun,
                         ::testing::Values(StopCase{SIGTERM, "SIGTERM"}, StopCase{SIGINT, "SIGINT"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
