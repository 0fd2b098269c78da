/*
 * Checks saving and loading of preferences against real files, and the choice of the folder they
 * live in. Values are typically written through one PreferenceStore and read through a second one
 * on the same TempFolder, so they must have passed through the file. LogCapture collects what the
 * store reports, and small helpers plant or read raw file contents. Clock, environment, shared
 * store instance and current data folder are process-wide, so tests that change them reset them
 * before they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/services/PreferenceStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, deleted with its contents at the end of the scope. Declared before
// the stores that use it, it outlives them.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string. The name
        // it makes is unique, which keeps parallel runs apart.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal; an exception leaving a
        // destructor would end the program.
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    fs::path File() const { return m_path / "prefs.json"; }

private:
    fs::path m_path;
};

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared with
    // an expected list.
    std::sort(names.begin(), names.end());
    return names;
}

// Changes an environment variable for the length of a scope; a null value removes it. Scopes on
// one variable can be nested, as destructors run in reverse order and each puts back what it
// found.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the change, because the pointer from getenv may stop being valid once
        // setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_name;
    // Empty means the variable did not exist, which differs from existing with an empty value; the
    // destructor chooses between setenv and unsetenv by it.
    std::optional<std::string> m_old;
};

}  // namespace

TEST(PreferenceStore, ValuesRoundTripThroughTheFile) {
    TempFolder dir;
    {
        PreferenceStore store(dir.Path());
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_EQ(store.GetInt("coins", 7), 7);
        EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
        EXPECT_EQ(store.GetString("name", "none"), "none");
        // The smallest 32-bit int, reached by subtraction because 2147483648 does not fit an int.
        store.SetInt("coins", -2147483647 - 1);
        store.SetInt("level", 12);
        // 0.1 has no exact binary form, so text with too few digits would read back as a
        // neighbouring float.
        store.SetFloat("volume", 0.1f);
        // JSON needs the quotes and the newline escaped, and the text must still come back byte
        // for byte.
        store.SetString("name", "Zo\xC3\xAB \"quoted\"\n");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        EXPECT_FALSE(fs::exists(dir.File())) << "nothing is written before Save";
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore again(dir.Path());
    EXPECT_EQ(again.GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("level"), 12);
    EXPECT_EQ(again.GetFloat("volume"), 0.1f) << "floats come back bit for bit";
    EXPECT_EQ(again.GetString("name"), "Zo\xC3\xAB \"quoted\"\n");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"prefs.json"}) << "no temporary file is left behind";
}

TEST(PreferenceStore, AKeyHoldsOneTypeAndOtherKindsReadConvertedOrReported) {
    TempFolder dir;
    LogCapture log;
    PreferenceStore store(dir.Path());
    // The key passes through int, string and float. Each Set replaces value and type, while a read
    // of another kind leaves the stored value alone.
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetFloat("k", -1.0f), 3.0f) << "a whole number reads as a float, with a logged conversion";
    EXPECT_EQ(log.Count("preference \"k\" holds the whole number 3; read as the float 3"), 1);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_TRUE(log.Contains("preference \"k\" holds a number, not a string; read as \"d\""));
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_TRUE(log.Contains("preference \"k\" holds a string, not a whole number; read as -1"));
    EXPECT_EQ(store.GetString("k"), "text");
    store.SetFloat("k", 2.5f);
    ASSERT_TRUE(store.Save());
    PreferenceStore again(dir.Path());
    EXPECT_EQ(again.GetFloat("k"), 2.5f);
    log.Clear();
    EXPECT_EQ(again.GetInt("k", -1), 2) << "a float reads as a whole number rounded towards zero";
    // 2.5 gives 2 again, but this second read must add no second log line.
    EXPECT_EQ(again.GetInt("k", -1), 2);
    EXPECT_EQ(log.Count("read as the whole number 2"), 1) << "each conversion is logged once per key";
    // 3e9 lies above the int maximum, and converting such a float directly is undefined in C++, so
    // the read has to be limited to 2147483647.
    again.SetFloat("huge", 3e9f);
    EXPECT_EQ(again.GetInt("huge"), 2147483647) << "kept in range";
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("k"));
}

TEST(PreferenceStore, NonFiniteFloatIsRefusedAndLogged) {
    TempFolder dir;
    LogCapture log;
    PreferenceStore store(dir.Path());
    store.SetFloat("f", 1.0f);
    // Infinity must leave the earlier 1.0 in place, and NaN below must not create a key. JSON has
    // no number for either.
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    store.SetFloat("g", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("f"), 1.0f);
    EXPECT_FALSE(store.HasKey("g"));
    EXPECT_EQ(log.Count("not a finite number"), 2);
}

TEST(PreferenceStore, DamagedFileIsKeptAsideReportedAndNeverOverwritten) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Runs from text that is not JSON, through JSON of the wrong shape, to values that do not fit
    // their section. In the last case both entries are valid alone but clash over one key.
    const std::vector<Case> cases = {
        {"garbage", "this is not json"},
        {"truncated", "{\"version\": 1, \"ints\": {\"GAMES_PL"},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"section not an object", "{\"ints\": 5}"},
        {"int of the wrong type", "{\"ints\": {\"a\": \"seven\"}}"},
        {"int out of range", "{\"ints\": {\"a\": 99999999999}}"},
        {"float not a number", "{\"floats\": {\"a\": null}}"},
        {"string of the wrong type", "{\"strings\": {\"a\": 1}}"},
        {"one key in two sections", "{\"ints\": {\"a\": 1}, \"strings\": {\"a\": \"b\"}}"},
    };
    // 2024-03-05 06:07:08 UTC
    LocalClock::Set([] { return LocalClock::TimePoint(std::chrono::seconds(1709618828)); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteText(dir.File(), c.content);
        LogCapture log;
        PreferenceStore store(dir.Path());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(dir.File().string()), std::string::npos) << log.Lines()[0].text;
        // The suffix is the fixed clock time in UTC, so the name is known in advance.
        const fs::path aside = dir.Path() / "prefs.json.damaged-20240305T060708Z";
        EXPECT_EQ(store.DamagedCopy(), aside);
        EXPECT_EQ(ReadText(aside), c.content);
        // The last case holds a valid int under this key; a damaged file must yield nothing, not
        // the parts that could be parsed.
        EXPECT_FALSE(store.HasKey("a"));
        // The file is moved, not copied, which frees its name for the next save.
        EXPECT_FALSE(fs::exists(dir.File()));

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadText(aside), c.content) << "saving leaves the damaged copy alone";
        EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("fresh"), 1);
    }
    LocalClock::Set({});
}

TEST(PreferenceStore, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    // Holding the clock still gives both copies the same time stamp, so the time alone cannot tell
    // them apart.
    LocalClock::Set([] { return LocalClock::TimePoint(std::chrono::seconds(1709618828)); });
    TempFolder dir;
    LogCapture log;
    WriteText(dir.File(), "first");
    PreferenceStore one(dir.Path());
    // The first file was moved aside when `one` opened, so this creates a new one under the same
    // name.
    WriteText(dir.File(), "second");
    PreferenceStore two(dir.Path());
    LocalClock::Set({});
    EXPECT_EQ(ReadText(one.DamagedCopy()), "first");
    EXPECT_EQ(ReadText(two.DamagedCopy()), "second");
    EXPECT_NE(one.DamagedCopy(), two.DamagedCopy());
}

TEST(PreferenceStore, UnreadableFileIsKeptAside) {
    // A folder where the file should be cannot be read as one (permission bits do not
    // stop root, so they make a poor test here).
    TempFolder dir;
    fs::create_directory(dir.File());
    WriteText(dir.File() / "inside", "keep me");
    LogCapture log;
    PreferenceStore store(dir.Path());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("cannot be read"), std::string::npos) << log.Lines()[0].text;
    ASSERT_FALSE(store.DamagedCopy().empty());
    // The folder was moved as a whole, contents included, so the name is free for the save below.
    EXPECT_EQ(ReadText(store.DamagedCopy() / "inside"), "keep me");
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("a"), 1);
}

TEST(PreferenceStore, SaveIntoAMissingFolderFailsLoudly) {
    TempFolder dir;
    LogCapture log;
    // Neither opening nor saving creates this folder, so the save has nowhere to write.
    PreferenceStore store(dir.Path() / "not-there");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("preferences not saved"));
}

TEST(PreferenceStore, InstanceIsMemoryOnlyUntilOpened) {
    TempFolder dir;
    // Starts from a closed instance, whatever an earlier test left behind.
    PreferenceStore::CloseInstance();
    PreferenceStore::Instance().SetInt("a", 5);
    // Without a folder Save still returns true; the empty FilePath is what tells that no file
    // stands behind it.
    EXPECT_TRUE(PreferenceStore::Instance().Save());
    EXPECT_TRUE(PreferenceStore::Instance().FilePath().empty());
    // Opening replaces the in-memory store, and the 5 set above is not carried over.
    PreferenceStore::OpenInstance(dir.Path());
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("a")) << "the opened store reads its own file";
    PreferenceStore::Instance().SetInt("a", 6);
    EXPECT_TRUE(PreferenceStore::Instance().Save());
    EXPECT_EQ(PreferenceStore::Instance().FilePath(), dir.File());
    PreferenceStore::CloseInstance();
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("a"), 6);
}

// A child process saves in a loop and is killed at random moments. Every time, the file
// must read back whole, holding the value of the last finished save or of the one in
// progress, and its payload must match that value.
TEST(PreferenceStore, KillDuringSaveLeavesTheOldOrTheNewFile) {
    // Lives outside the loop, so each round goes on from the file the last killed child left.
    TempFolder dir;
    // The fixed seed repeats the chosen counts and delays, though where a kill lands still depends
    // on timing.
    std::mt19937 rng(20240305);
    // Ties length and letter to the value, so a mix of two saves is noticed. For 8 the length is
    // 20000 + 1 * 1000 = 21000 and the letter is 'i'.
    auto payloadFor = [](int value) { return std::string(20000 + value % 7 * 1000, static_cast<char>('a' + value % 26)); };
    int expected = 0;  // value in the file before this round
    int completedSaves = 0;
    int killedMidSave = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        // Carries the child's progress: S before a save, D after it. Bytes written before the kill
        // can still be read afterwards.
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit or the kill, not by returning: unwinding would run its
        // copy of the TempFolder destructor and delete the folder the parent still uses.
        if (child == 0) {
            ::close(pipeFds[0]);
            PreferenceStore store(dir.Path());
            if (!store.DamagedCopy().empty()) ::_exit(3);
            // Has no end condition, so a child that meets no error runs until it is killed.
            for (int v = store.GetInt("counter") + 1;; ++v) {
                store.SetInt("counter", v);
                store.SetString("payload", payloadFor(v));
                const char begin = 'S';
                if (::write(pipeFds[1], &begin, 1) != 1) ::_exit(4);
                if (!store.Save()) ::_exit(5);
                const char end = 'D';
                if (::write(pipeFds[1], &end, 1) != 1) ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        // Let the child get a few saves in (or none), then kill it somewhere in the next.
        const int savesFirst = static_cast<int>(rng() % 4);
        // Waiting stops once the chosen number of saves has begun. With 0 there is no wait, and
        // the child may die before its first save.
        int begun = 0;
        int done = 0;
        char c;
        while (begun < savesFirst && ::read(pipeFds[0], &c, 1) == 1) (c == 'S' ? begun : done)++;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Death by signal shows that none of the child's own checks ended it. The read loop below
        // then reaches its end, because the parent has closed its write end and the child's went
        // with it.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        while (::read(pipeFds[0], &c, 1) == 1) (c == 'S' ? begun : done)++;
        ::close(pipeFds[0]);

        LogCapture log;
        PreferenceStore check(dir.Path());
        ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines()[0].text;
        const int value = check.GetInt("counter");
        // The child adds one per save. Starting from 12 with two D bytes, the last finished value
        // is 14.
        const int oldValue = expected + done;  // last finished save
        // An S without its D means a save was under way, so in that example the file may hold 14
        // or 15.
        if (begun > done) {
            ASSERT_TRUE(value == oldValue || value == oldValue + 1) << "round " << round << ": " << value;
            // The new value is in the file though its D never came, so the kill fell between the
            // replacement and the report.
            if (value == oldValue + 1) ++killedMidSave;
        } else {
            ASSERT_EQ(value, oldValue) << "round " << round;
        }
        // 0 means that no save has landed yet, so there is no payload to compare.
        if (value > 0) {
            ASSERT_EQ(check.GetString("payload"), payloadFor(value)) << "round " << round;
        }
        completedSaves += done;
        // Takes the value really found, since an unreported save may have moved it one past the
        // count.
        expected = value;
        // Listed after `check` was opened, because that opening is what clears a leftover
        // temporary file.
        for (const std::string& name : Entries(dir.Path())) {
            ASSERT_EQ(name, "prefs.json") << "the killed save's temporary file is cleared on the next opening";
        }
    }
    EXPECT_GT(completedSaves, rounds / 2) << "the child should have finished many saves";
    std::printf("%d rounds, %d saves finished, %d kills landed after the rename\n", rounds, completedSaves,
                killedMidSave);
}

TEST(DataFolder, ResolvesInOrderOfPrecedence) {
    // All three variables start out set, so each check shows which source wins over those still
    // present.
    ScopedEnv dataDir("CARTBRAWL_DATA_DIR", "/tmp/from-env");
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg");
    ScopedEnv home("HOME", "/tmp/home");
    EXPECT_EQ(DataFolder::Resolve(std::string("/tmp/cli")), fs::path("/tmp/cli"));
    EXPECT_EQ(DataFolder::Resolve(std::nullopt), fs::path("/tmp/from-env"));
    {
        // Set to an empty string rather than removed: an empty value has to count as not given.
        ScopedEnv unset("CARTBRAWL_DATA_DIR", "");
        EXPECT_EQ(DataFolder::Resolve(std::nullopt), fs::path("/tmp/xdg/cartbrawl"));
        // A relative path is not accepted here, so the search moves on to HOME.
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(DataFolder::Resolve(std::nullopt), fs::path("/tmp/home/.local/share/cartbrawl"));
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::Resolve(std::nullopt), fs::path("/tmp/home/.local/share/cartbrawl"));
        ScopedEnv noHome("HOME", nullptr);
        EXPECT_TRUE(DataFolder::Resolve(std::nullopt).empty());
        LogCapture log;
        EXPECT_FALSE(DataFolder::Open(std::nullopt).has_value());
        EXPECT_TRUE(log.Contains("no data folder"));
    }
}

TEST(DataFolder, OpenCreatesTheFolderAndRemembersIt) {
    TempFolder dir;
    // Two missing levels, so Open has to create the parent as well.
    const fs::path wanted = dir.Path() / "a" / "b";
    const auto opened = DataFolder::Open(wanted.string());
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(DataFolder::Current(), wanted);

    // A regular file stands where a folder is wanted, so Open can neither use nor create one
    // there.
    WriteText(dir.Path() / "file", "x");
    LogCapture log;
    EXPECT_FALSE(DataFolder::Open((dir.Path() / "file").string()).has_value());
    EXPECT_TRUE(log.Contains("cannot use data folder"));
    EXPECT_EQ(DataFolder::Current(), wanted) << "a failed open keeps the previous folder";
    // The remembered folder is about to be deleted with `dir`, so it is cleared for the tests that
    // follow.
    DataFolder::SetCurrent({});
}
