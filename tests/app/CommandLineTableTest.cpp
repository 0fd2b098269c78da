// The command line's edges, through the real program: whole ranges, options that need
// another, empty values, and one prefix on every error line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/services/DataFolderLock.h"

namespace {

// What one run of the program left behind; the code is -1 when it could not be started or did not
// exit normally.
struct Result {
    int code;
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs the built game through the shell and waits for it to end. Standard output comes through the
// pipe and standard error through a temporary file, which keeps the two apart. The process id in
// the file name separates test processes running at once.
Result RunGame(const std::string& args) {
    const std::string errFile =
        (std::filesystem::temp_directory_path() / ("cli-table-" + std::to_string(::getpid()) + ".err")).string();
    // The arguments are pasted in unescaped, so the shell handles their quotes: '' in a case
    // reaches the game as an empty argument, and "Level 1" as a single one.
    const std::string cmd = std::string(CARTBRAWL_TEST_BINARY_DIR) + "/src/app/cartbrawl " + args + " 2>" + errFile;
    Result r{-1, {}, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int status = ::pclose(pipe);
    // Exit codes on this platform run from 0 to 255, so -1 cannot be mistaken for one.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the child, when everything it wrote is in the file.
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while (std::fgets(buf.data(), buf.size(), f)) r.err += buf.data();
        std::fclose(f);
    }
    std::remove(errFile.c_str());
    return r;
}

// Counts newlines, so a last line without one is not counted.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// One command line with its expected exit code and message. An empty message also selects which
// checks the test makes.
struct Case {
    const char* args;
    int code;
    const char* says;  // the error line after the prefix; empty for a run that works
};

// Limits are tested from both sides: 18446744073709551615 is the largest unsigned 64-bit value and
// passes, while one more is refused. 9223372036854775808 is one past the signed 64-bit maximum, so
// it would catch a seed parsed as signed. Rows that succeed add --list-scenes and expect printed
// output. Code 2 marks a command line that is refused, and code 1 an error found after parsing.
const Case kCases[] = {
    // whole ranges
    {"--seed 18446744073709551615 --list-scenes", 0, ""},
    {"--seed 9223372036854775808 --list-scenes", 0, ""},
    {"--seed 0 --list-scenes", 0, ""},
    {"--seed 18446744073709551616", 2,
     "--seed: \"18446744073709551616\" is not a whole number (0 to 18446744073709551615)"},
    {"--seed -1", 2, "--seed: \"-1\" is not a whole number (0 to 18446744073709551615)"},
    {"--frames 2147483647 --list-scenes", 0, ""},
    {"--frames 2147483648", 2, "--frames: \"2147483648\" is not a whole number of frames (1 to 2147483647)"},
    {"--frames 0", 2, "--frames: \"0\" is not a whole number of frames (1 to 2147483647)"},
    {"--frames 1.5", 2, "--frames: \"1.5\" is not a whole number of frames (1 to 2147483647)"},
    {"--autoplay --matches 2147483647 --list-scenes", 0, ""},
    {"--autoplay --matches 0", 2, "--matches: \"0\" is not a whole number of matches (1 to 2147483647)"},
    {"--screenshot x.png --frame 2147483648", 2, "--frame: \"2147483648\" is not a frame number (1 to 2147483647)"},
    {"--window-size 1080x1920 --list-scenes", 0, ""},
    {"--window-size 1080", 2, "--window-size: \"1080\" is not a size like 540x960 (1 to 8192 pixels a side)"},
    {"--window-size 0x960", 2, "--window-size: \"0x960\" is not a size like 540x960 (1 to 8192 pixels a side)"},
    {"--window-size 540x8193", 2, "--window-size: \"540x8193\" is not a size like 540x960 (1 to 8192 pixels a side)"},
    {"--window-size 540x-9", 2, "--window-size: \"540x-9\" is not a size like 540x960 (1 to 8192 pixels a side)"},
    {"--window-size 540x960 --headless", 2, "--window-size needs a window; drop --headless"},
    // options that need another
    {"--matches 3", 2, "--matches needs --autoplay"},
    {"--matches 3 --headless", 2, "--matches needs --autoplay"},
    {"--frame 5", 2, "--frame needs --screenshot FILE"},
    {"--screenshot x.png", 2, "--screenshot needs --frame N"},
    // empty values
    {"--data-dir ''", 2, "--data-dir needs a value, not an empty one"},
    {"--content ''", 2, "--content needs a value, not an empty one"},
    {"--scene ''", 2, "--scene needs a value, not an empty one"},
    {"--screenshot '' --frame 3", 2, "--screenshot needs a value, not an empty one"},
    {"--validate ''", 2, "--validate needs a folder, not an empty value"},
    {"--seed ''", 2, "--seed: \"\" is not a whole number (0 to 18446744073709551615)"},
    // missing values and unknown options
    {"--data-dir", 2, "--data-dir needs a value"},
    {"--seed --headless", 2, "--seed needs a value"},
    {"--bogus", 2, "unknown option \"--bogus\" (see --help)"},
    // errors found after parsing carry the same prefix
    {"--content /no/such/folder --list-scenes", 1, "content folder \"/no/such/folder\" (--content) does not exist"},
};

}  // namespace

TEST(CommandLineTable, EveryOptionKeepsItsRangeAndEveryErrorIsOnePrefixedLine) {
    for (const Case& c : kCases) {
        // Names the failing row's arguments; the EXPECT checks let the remaining rows run.
        SCOPED_TRACE(c.args);
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (*c.says) {
            // Comparing the whole text, with its single newline at the end, also proves that no
            // second line was printed.
            EXPECT_EQ(r.err, std::string("cartbrawl: error: ") + c.says + "\n");
            EXPECT_TRUE(r.out.empty()) << r.out;
        } else {
            EXPECT_TRUE(r.err.empty()) << r.err;
            EXPECT_GT(Lines(r.out), 0);
        }
    }
}

// The scene name passes the option parser and fails later, so this covers an error raised once the
// run has begun, with exit code 1 rather than 2.
TEST(CommandLineTable, LogErrorsOfARunCarryTheSamePrefix) {
    const auto dir = std::filesystem::temp_directory_path() / ("cli-scene-" + std::to_string(::getpid()));
    const Result r = RunGame("--headless --frames 1 --scene Nowhere --data-dir " + dir.string());
    // Removing a folder that does not exist is not an error, so this works whether or not the game
    // created it.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cartbrawl: error: scene \"Nowhere\" is not in the build (see --list-scenes)\n");
}

// The test process itself plays the first game by holding the folder's lock, and the program it
// launches is the second.
TEST(CommandLineTable, ASecondGameOnTheSameDataFolderSaysSoAndStops) {
    const auto dir = std::filesystem::temp_directory_path() / ("cli-lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    platform::DataFolderLock running = platform::DataFolderLock::Acquire(dir, error);
    // Stops here if the lock was not obtained, since the second run would then have nothing to
    // collide with.
    ASSERT_TRUE(running.Held()) << error;
    const Result second = RunGame("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.err, "cartbrawl: error: another game is already running on data folder \"" + dir.string() + "\"\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json")) << "the refused game wrote nothing";
    // The same command must succeed once the lock is gone, which shows that the lock, and not the
    // folder or the arguments, caused the refusal.
    running.Release();
    const Result alone = RunGame("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(alone.code, 0) << alone.err;
    std::filesystem::remove_all(dir);
}

TEST(CommandLineTable, ALevelWhoseWalkableMeshCannotBeBakedDoesNotStart) {
    // The game's content with one wall of Level 1's arena moved 5 km away: inside the world,
    // but wider than the bake's grid may be.
    const auto root = std::filesystem::temp_directory_path() / ("cli-bake-" + std::to_string(::getpid()));
    // Clears leftovers from an earlier process with the same id; the copy below reports an error
    // when a target file already exists.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The level is edited in a copy, so the source content stays as it is.
    std::filesystem::copy(CARTBRAWL_SOURCE_CONTENT, root / "content", std::filesystem::copy_options::recursive);
    const auto level = root / "content" / "scenes" / "Level1.json";
    std::string text;
    {
        // The inner scope closes the reader before the same file is opened for writing.
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string objects = "\"objects\": [";
    const auto at = text.find(objects);
    // Without a match, the insert position below would be meaningless, so the test ends here.
    ASSERT_NE(at, std::string::npos);
    // The new object goes first in the array, and its trailing comma separates it from the object
    // that follows.
    text.insert(at + objects.size(),
                R"({"id": 9990, "name": "Far Wall", "parent": 4, "position": [5000, 1, 0],
                    "components": [{"type": "BoxCollider", "m_Size": [1, 2, 1]}]},)");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(level) << text;
    const Result r = RunGame("--headless --frames 5 --scene \"Level 1\" --content " + (root / "content").string() +
                             " --data-dir " + (root / "data").string());
    EXPECT_EQ(r.code, 1);
    // Searches for fixed parts of the message instead of comparing it whole, leaving the text
    // after "spans" unchecked.
    EXPECT_NE(r.err.find("cartbrawl: error: scene \"Level 1\": the walkable mesh of \"Arena\" could not be baked: the "
                         "static geometry spans"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the build settings allow at most 2048 cells across"), std::string::npos) << r.err;
    std::filesystem::remove_all(root);
}
