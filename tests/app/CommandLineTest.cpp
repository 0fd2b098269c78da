/*
 * Runs the built program through a shell and judges it by what a user can see: its exit code and
 * the text it prints. Each test goes through RunCartbrawl, which blocks until the program has
 * ended, so runs within one test follow one another. State passes from run to run through the data
 * folder alone, which is why the notification test gives the same folder to a start and to the
 * query after it. Folder names carry the process id so that test processes running at the same
 * time do not share one.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Result {
    int code;
    std::string output;  // stdout and stderr together
};

// The arguments are pasted into a shell command as they stand, so a value with spaces needs its
// own quotes. The code stays -1 when the pipe cannot be opened.
Result RunCartbrawl(const std::string& args) {
    const std::string cmd = std::string(CARTBRAWL_TEST_BINARY_DIR) + "/src/app/cartbrawl " + args + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    // A line longer than 511 characters arrives in several pieces, which appending joins again.
    // Reading to the end before pclose keeps the program from blocking on a full pipe.
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be extracted. An end
    // that is no normal exit gives -1, which no expected code matches.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, BadOptionsGetOneClearLineAndExitCodeTwo) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case c : {Case{"--bogus", "unknown option \"--bogus\""}, Case{"--frames", "--frames needs a value"},
                         Case{"--frames ten", "\"ten\" is not"}, Case{"--frames 0", "\"0\" is not"},
                         Case{"--seed -3", "\"-3\" is not"}, Case{"--screenshot x.png", "--screenshot needs --frame N"},
                         Case{"--driver --autoplay", "--driver cannot go with --autoplay or --screenshot"},
                         Case{"--ads fill=2", "ad network setting fill: \"2\" is not a valid value"},
                         Case{"--ads bogus=1", "unknown ad network setting \"bogus\""},
                         Case{"--ads fill", "\"fill\" is not KEY=VALUE"},
                         Case{"--clock tomorrow", "--clock: \"tomorrow\" is not a local date and time"}}) {
        // Adds the arguments to any failure below, since the loop goes on after a failed case.
        SCOPED_TRACE(c.args);
        const Result r = RunCartbrawl(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // Exactly one newline means the message stands alone: a usage text or log line printed
        // along with it would fail here.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const Result r = RunCartbrawl("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--data-dir", "--content", "--validate", "--list-scenes",
                               "--scene", "--screenshot", "--frame", "--autoplay", "--matches", "--driver", "--ads",
                               "--clock", "--development", "--notifications"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, HeadlessRunUsesTheDataFolderItIsGiven) {
    // The program gets a folder whose parent does not exist either, so it has to create both
    // levels.
    const auto dir = std::filesystem::temp_directory_path() / ("cartbrawl-cli-" + std::to_string(::getpid())) / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const Result r = RunCartbrawl("--headless --frames 600 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir.parent_path());
}

TEST(CommandLine, NotificationsPrintsTheScheduleTheLastStartLeftOnItsClock) {
    const auto dir = std::filesystem::temp_directory_path() / ("cartbrawl-notes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // This start must succeed, because the query below reads what it stored. From 21:30 on the
    // 24th, the three notes fall 24, 48 and 72 hours later.
    ASSERT_EQ(RunCartbrawl("--headless --frames 2 --clock 2026-12-24T21:30:00 --data-dir " + dir.string()).code, 0);
    const Result r = RunCartbrawl("--notifications --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("3 scheduled"), std::string::npos) << r.output;
    for (const char* day : {"id 0 at 2026-12-25T21:30:00", "id 1 at 2026-12-26T21:30:00", "id 2 at 2026-12-27T21:30:00"})
        EXPECT_NE(r.output.find(day), std::string::npos) << day << "\n" << r.output;
    EXPECT_NE(r.output.find("\"Cartbrawl battle is ON!\""), std::string::npos);
    EXPECT_NE(r.output.find("0 delivered"), std::string::npos);
    // Two days later the first two have been delivered at start, and three are ahead again.
    ASSERT_EQ(RunCartbrawl("--headless --frames 2 --clock 2026-12-26T22:00:00 --data-dir " + dir.string()).code, 0);
    // At 22:00 on the 26th, the notes for 21:30 on the 25th and 26th are past, which makes two
    // delivered. Id 0 now counts from the new start, so it moves to 22:00 on the 27th.
    const Result later = RunCartbrawl("--notifications --data-dir " + dir.string());
    EXPECT_NE(later.output.find("2 delivered"), std::string::npos) << later.output;
    EXPECT_NE(later.output.find("id 0 at 2026-12-27T22:00:00"), std::string::npos) << later.output;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheAdNetworkAndTheDevelopmentBuildFollowTheOptions) {
    const std::string data = " --data-dir /tmp/cartbrawl-cli-ads-" + std::to_string(::getpid());
    // A network that never initialises: the units wait quietly and the game runs on.
    const Result never = RunCartbrawl("--headless --frames 240 --ads init_delay=-1 --clock 2026-12-24T21:30:00" + data);
    EXPECT_EQ(never.code, 0) << never.output;
    EXPECT_NE(never.output.find("[AdmobInterstitial] Is Admob Initialized? False"), std::string::npos) << never.output;
    // Here npos is the wanted result: the callback line must be absent.
    EXPECT_EQ(never.output.find("Admob Init Callback"), std::string::npos) << never.output;
    // No development build unless asked: the build's own ad units.
    const Result release = RunCartbrawl("--headless --frames 120 --ads init_delay=0.1,fill=1" + data);
    EXPECT_NE(release.output.find("Admob Init Callback"), std::string::npos) << release.output;
    EXPECT_EQ(release.output.find("[AdmobInterstitial] Using Test Ads"), std::string::npos) << release.output;
    const Result development = RunCartbrawl("--headless --frames 120 --development --ads init_delay=0.1" + data);
    EXPECT_NE(development.output.find("[AdmobInterstitial] Using Test Ads"), std::string::npos) << development.output;
}

TEST(CommandLine, AnUnknownSceneIsAClearError) {
    // A folder of its own: the game locks its data folder, and tests run side by side.
    const auto dir = std::filesystem::temp_directory_path() / ("cartbrawl-scene-" + std::to_string(::getpid()));
    const Result r = RunCartbrawl("--headless --frames 1 --scene \"No Such Level\" --data-dir " + dir.string());
    std::filesystem::remove_all(dir);
    // A scene that cannot be found ends with 1, while a malformed option ends with 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("scene \"No Such Level\" is not in the build"), std::string::npos) << r.output;
}

}  // namespace
