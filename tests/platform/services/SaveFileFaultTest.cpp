// What happens to each kind of bad save file, one-step saves, and one game per folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/JsonLines.h"
#include "platform/services/PreferenceStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Owns one temporary directory and deletes it with its contents when the test leaves scope. Pass
// it by reference: a copy would hold the same path, and the first destructor to run would remove
// the directory under the other.
class Folder {
public:
    Folder() {
        // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "savefault-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        // Some tests take write permission away from the folder, and remove_all could not delete
        // its entries without it. The error_code overloads keep a failed clean-up from throwing
        // out of the destructor.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    fs::path File() const { return m_path / "prefs.json"; }

private:
    fs::path m_path;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Sorted because directory iteration has no fixed order. Callers compare the whole list, so a
// leftover file shows up as an extra name.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Runs `body` in a child process without the power to pass permission bits (root drops
/// to "nobody"), and returns its exit code; 99 when the child could not drop its rights.
int RunUnprivileged(const std::function<int()>& body) {
    // The child works on a copy of the test's memory, so an expectation failing inside `body`
    // would not reach the parent. Bodies return a different number for each failed check instead,
    // and 0 for success.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. Leaving by _exit keeps the child from returning into the test, where it would
        // remove the parent's Folder.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 98 marks a child ended by a signal, such as a crash, and stays apart from 99 and from the
    // numbers of the checks.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// One row of the outcome table: `make` prepares the folder before a store opens it, and the fields
// after it say what that store must report, read and write.
struct BadFile {
    const char* name;
    std::function<void(const Folder&)> make;
    PreferenceStore::ReadState state;
    bool keptAside;      // moved to prefs.json.damaged-*
    int gamesPlayed;     // what GAMES_PLAYED reads afterwards
    float money;         // what Wallet.MONEY reads afterwards
    bool saves;          // whether a later Save() writes
    // Empty when nothing may be logged at all.
    const char* logged;  // a piece of the log line it gives
};

void Text(const Folder& f, const char* text) { WriteText(f.File(), text); }

}  // namespace

TEST(SaveFileFaults, EachBadFileHasAKnownOutcome) {
    using RS = PreferenceStore::ReadState;
    // A value of the wrong type leaves the file Loaded and is converted, or read as 0 when it is a
    // string. Text that cannot be used, and things that are not regular files, are set aside.
    // Opening a FIFO without a writer blocks and /dev/zero has no end, so a plain read of those
    // rows would hang the test.
    const BadFile cases[] = {
        {"no file", [](const Folder&) {}, RS::Fresh, false, 0, 0.0f, true, ""},
        {"a good file", [](const Folder& f) { Text(f, R"({"version": 1, "ints": {"GAMES_PLAYED": 4}, "floats": {"Wallet.MONEY": 12.5}})"); },
         RS::Loaded, false, 4, 12.5f, true, ""},
        {"count stored as a float",
         [](const Folder& f) { Text(f, R"({"floats": {"GAMES_PLAYED": 7.0}})"); }, RS::Loaded, false, 7, 0.0f, true,
         "preference \"GAMES_PLAYED\" holds the float 7; read as the whole number 7"},
        {"money stored as an int", [](const Folder& f) { Text(f, R"({"ints": {"Wallet.MONEY": 250}})"); }, RS::Loaded,
         false, 0, 250.0f, true, "preference \"Wallet.MONEY\" holds the whole number 250; read as the float 250"},
        {"count stored as a string", [](const Folder& f) { Text(f, R"({"strings": {"GAMES_PLAYED": "9"}})"); },
         RS::Loaded, false, 0, 0.0f, true, "preference \"GAMES_PLAYED\" holds a string, not a whole number; read as 0"},
        {"count at the largest int", [](const Folder& f) { Text(f, R"({"ints": {"GAMES_PLAYED": 2147483647}})"); },
         RS::Loaded, false, 2147483647, 0.0f, true, ""},
        {"not JSON", [](const Folder& f) { Text(f, "{\"ints\": {"); }, RS::SetAside, true, 0, 0.0f, true,
         "is not valid JSON"},
        {"version not a number", [](const Folder& f) { Text(f, R"({"version": "two", "ints": {"GAMES_PLAYED": 3}})"); },
         RS::SetAside, true, 0, 0.0f, true, "\"version\" is not a whole number of 1 or more"},
        {"a FIFO", [](const Folder& f) { ASSERT_EQ(::mkfifo(f.File().c_str(), 0644), 0); }, RS::SetAside, true, 0,
         0.0f, true, "cannot be read: it is a FIFO, not a regular file"},
        {"a folder", [](const Folder& f) { fs::create_directory(f.File()); }, RS::SetAside, true, 0, 0.0f, true,
         "cannot be read: it is a folder, not a regular file"},
        {"a link to a device", [](const Folder& f) { fs::create_symlink("/dev/zero", f.File()); }, RS::SetAside, true,
         0, 0.0f, true, "cannot be read: it is a device, not a regular file"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        c.make(dir);
        // Made before the store, because the store reads the file, and logs about it, while it is
        // constructed.
        LogCapture log;
        PreferenceStore store(dir.Path());
        EXPECT_EQ(store.GetReadState(), c.state);
        EXPECT_EQ(!store.DamagedCopy().empty(), c.keptAside);
        // Wrongly typed values are logged but do not count as a read problem; the rows that are
        // set aside must give one.
        EXPECT_EQ(store.ReadProblem().empty(), c.state == RS::Fresh || c.state == RS::Loaded);
        EXPECT_EQ(store.GetInt("GAMES_PLAYED"), c.gamesPlayed);
        EXPECT_EQ(store.GetFloat("Wallet.MONEY"), c.money);
        // An empty `logged` demands a silent log. The message after the expectation is evaluated
        // only on failure, so Lines()[0] is not touched while the list is empty.
        if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        else EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        store.AddInt("GAMES_PLAYED", 1);
        EXPECT_EQ(store.Save(), c.saves);
        EXPECT_EQ(store.WriteProblem().empty(), c.saves);
        if (c.saves) {
            // The good file goes from 4 to 5, one set aside from 0 to 1, and 2147483647 stays as
            // it is. The limit is tested before adding, since the addition here would overflow a
            // signed int. A second store does the reading, so the value comes from disk and not
            // from the first store's memory.
            const int raised = c.gamesPlayed == 2147483647 ? c.gamesPlayed : c.gamesPlayed + 1;
            EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("GAMES_PLAYED"), raised) << "counters stop at the int limit";
        }
    }
}

// Unlike a damaged file, one without read permission may hold good progress, so the store must
// neither move it aside nor replace it.
TEST(SaveFileFaults, AFileThatMayNotBeReadIsReportedAndLeftInPlace) {
    Folder dir;
    const std::string intact = R"({"version": 1, "ints": {"GAMES_PLAYED": 30}})";
    WriteText(dir.File(), intact);
    // The folder is open to everybody, so just the file's own mode stands in the child's way. Root
    // passes mode bits, which is why the checks run unprivileged.
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(dir.File(), fs::perms::none);
    const int code = RunUnprivileged([&] {
        LogCapture log;
        PreferenceStore store(dir.Path());
        if (store.GetReadState() != PreferenceStore::ReadState::Unreadable) return 1;
        if (store.ReadProblem() != "the game may not read its save file") return 2;
        if (!store.DamagedCopy().empty()) return 3;
        if (!log.Contains("cannot be read: Permission denied; it is left where it is")) return 4;
        store.SetInt("GAMES_PLAYED", 1);
        if (store.Save()) return 5;  // never written over the player's intact progress
        if (store.WriteProblem().empty()) return 6;
        return 0;
    });
    ASSERT_NE(code, 99) << "could not drop privileges";
    EXPECT_EQ(code, 0);
    // A single entry shows that no damaged copy was made and no temporary file stayed behind.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"prefs.json"});
    // Read permission comes back before the comparison; a test run by an ordinary user could not
    // read its own file without it.
    fs::permissions(dir.File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(dir.File()), intact);
}

TEST(SaveFileFaults, AReadOnlyFolderIsReportedAtOpeningAndEverySaveFails) {
    Folder dir;
    WriteText(dir.File(), R"({"ints": {"GAMES_PLAYED": 2}})");
    // mkdtemp gives access to the owner alone, so the read and search bits for others are added
    // here for the child. No write bit is set: the file can be loaded, but nothing can be created
    // or renamed beside it.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(dir.File(), fs::perms::owner_read | fs::perms::others_read | fs::perms::group_read);
    const int code = RunUnprivileged([&] {
        LogCapture log;
        PreferenceStore store(dir.Path());
        if (store.GetInt("GAMES_PLAYED") != 2) return 1;
        // The problem is already known before any save is tried, so a game could warn the player
        // at the start. The failed Save() below must leave the same text.
        if (store.WriteProblem() != "the game may not write to its data folder") return 2;
        store.SetInt("GAMES_PLAYED", 3);
        if (store.Save()) return 3;
        if (store.WriteProblem() != "the game may not write to its data folder") return 4;
        if (!log.Contains("preferences not saved")) return 5;
        return 0;
    });
    ASSERT_NE(code, 99);
    EXPECT_EQ(code, 0);
}

TEST(SaveFileFaults, ANewerFileKeepsWhatThisBuildDoesNotKnow) {
    Folder dir;
    // Holds two top-level sections and one int key that the test never sets through the store, to
    // see that saving carries them over.
    WriteText(dir.File(), R"({"version": 3, "ints": {"GAMES_PLAYED": 5, "Speed": 2},
                             "achievements": {"firstWin": true}, "cloud": [1, 2]})");
    LogCapture log;
    PreferenceStore store(dir.Path());
    EXPECT_EQ(store.GetReadState(), PreferenceStore::ReadState::Loaded);
    EXPECT_TRUE(log.Contains("is of version 3, newer than this build's 1"));
    store.AddInt("GAMES_PLAYED", 1);
    ASSERT_TRUE(store.Save());
    // The raw file is parsed instead of being opened by another store, so the unknown sections can
    // be compared too.
    const nlohmann::json saved = nlohmann::json::parse(ReadText(dir.File()));
    EXPECT_EQ(saved["version"], 3) << "never rewritten as the older version";
    // A list made of name and value pairs becomes a JSON object, while the plain list {1, 2} below
    // becomes an array.
    EXPECT_EQ(saved["achievements"], nlohmann::json({{"firstWin", true}}));
    EXPECT_EQ(saved["cloud"], nlohmann::json({1, 2}));
    EXPECT_EQ(saved["ints"]["GAMES_PLAYED"], 6);
    EXPECT_EQ(saved["ints"]["Speed"], 2);
}

TEST(SaveFileFaults, CountersSaturateAtBothEnds) {
    PreferenceStore store;
    // One below the largest int: the first add reaches 2147483647 and the second must stay there
    // instead of wrapping to a negative count.
    store.SetInt("n", 2147483646);
    EXPECT_EQ(store.AddInt("n", 1), 2147483647);
    EXPECT_EQ(store.AddInt("n", 1), 2147483647);
    store.SetInt("m", -2147483647);
    // The true sum, -2147483652, lies below the int range, so the result is the smallest int. It
    // is written as a subtraction because 2147483648 does not fit an int literal. A missing
    // counter starts from 0, as the next check shows.
    EXPECT_EQ(store.AddInt("m", -5), -2147483647 - 1);
    EXPECT_EQ(store.AddInt("absent", 3), 3);
}

TEST(SaveFileFaults, ABatchMakesSeveralSavesOneWrite) {
    Folder dir;
    PreferenceStore store(dir.Path());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    // The file as it stood before the batch, compared again below to prove that the saves inside
    // it are held back.
    const std::string before = ReadText(dir.File());
    {
        PreferenceStore::Batch batch(store);
        store.SetFloat("Wallet.MONEY", 40.0f);
        // Save() answers true inside a batch although nothing is on disk yet; the outcome of the
        // real write comes from the outer Commit().
        EXPECT_TRUE(store.Save());
        {
            PreferenceStore::Batch inner(store);
            store.AddInt("GAMES_PLAYED", 1);
            store.Save();
            EXPECT_TRUE(inner.Commit());
            EXPECT_EQ(ReadText(dir.File()), before) << "an inner batch does not write";
        }
        EXPECT_EQ(ReadText(dir.File()), before) << "nothing is written before the batch ends";
        EXPECT_TRUE(batch.Commit());
        // Opened while the batch is still in scope, so the values were written by Commit() and not
        // by the destructor. Both the outer and the inner change must be there.
        const PreferenceStore after(dir.Path());
        EXPECT_EQ(after.GetFloat("Wallet.MONEY"), 40.0f);
        EXPECT_EQ(after.GetInt("GAMES_PLAYED"), 1);
    }
    // A batch without a save asked for writes nothing; one left without Commit writes at
    // the end of its scope.
    fs::remove(dir.File());
    { PreferenceStore::Batch idle(store); }
    EXPECT_FALSE(fs::exists(dir.File()));
    {
        PreferenceStore::Batch scoped(store);
        store.SetInt("b", 2);
        store.Save();
    }
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("b"), 2);
}

// Both children save 100 times at once under the same file name. Which writer's values survive is
// not checked, since each store saves what it holds; what matters is that no save fails and no
// temporary file is left.
TEST(SaveFileFaults, TwoProcessesSavingInOneFolderNeverShareATemporaryFile) {
    Folder dir;
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t child = ::fork();
        // The child ends inside this block, so it does not go on with the loop and fork children
        // of its own.
        if (child == 0) {
            LogCapture quiet;
            PreferenceStore store(dir.Path());
            int failed = 0;
            for (int i = 0; i < 100; ++i) {
                store.SetInt("writer" + std::to_string(p), i);
                if (!store.Save()) ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    // Both children must be finished before the folder is listed, or a temporary file still in use
    // could appear in it.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"prefs.json"});
}

TEST(DataFolderLock, ASecondHolderOfTheFolderIsRefusedUntilTheFirstLetsGo) {
    Folder dir;
    std::string error;
    DataFolderLock first = DataFolderLock::Acquire(dir.Path(), error);
    ASSERT_TRUE(first.Held()) << error;
    std::string second;
    // The refusal holds within one process too, and the text goes into the caller's string. The
    // lock object returned here is a temporary that ends with the statement.
    EXPECT_FALSE(DataFolderLock::Acquire(dir.Path(), second).Held());
    EXPECT_EQ(second, "another game is already running on data folder \"" + dir.Path().string() + "\"");
    // Another process is refused the same way.
    const pid_t child = ::fork();
    // Exit code 0 means refused, 1 means the child got the lock. _exit skips destructors, so the
    // child's copy of `first` is not destroyed while the parent still relies on the lock.
    if (child == 0) {
        std::string e;
        ::_exit(DataFolderLock::Acquire(dir.Path(), e).Held() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Releasing by hand frees the folder while `first` is still in scope, and the next line must
    // then succeed.
    first.Release();
    EXPECT_TRUE(DataFolderLock::Acquire(dir.Path(), error).Held());
    EXPECT_TRUE(Entries(dir.Path()).empty()) << "the lock leaves no file behind";
    std::string missing;
    // A folder that does not exist gives a different message from one that is taken, so the two
    // can be told apart.
    EXPECT_FALSE(DataFolderLock::Acquire(dir.Path() / "nope", missing).Held());
    EXPECT_NE(missing.find("cannot lock data folder"), std::string::npos) << missing;
}

TEST(JsonLines, AFullDiskIsReportedOnceInsteadOfDroppingLinesSilently) {
    LogCapture log;
    // On Linux, writing to /dev/full fails with "No space left on device", which stands in for a
    // full disk. Two lines are lost here, but the log may mention it once.
    AppendJsonLine("/dev/full", "{\"a\": 1}");
    AppendJsonLine("/dev/full", "{\"a\": 2}");
    EXPECT_EQ(log.Count("lines for \"/dev/full\" are being lost: writing failed (No space left on device)"), 1);
    Folder dir;
    // The folder "none" was not created, so this fails at opening, before any write.
    AppendJsonLine((dir.Path() / "none" / "x.jsonl").string(), "{}");
    EXPECT_TRUE(log.Contains("are being lost: opening failed"));
    // Cleared so that the silence checked below concerns the good file alone. The line break at
    // the end of the text read back is added by AppendJsonLine.
    log.Clear();
    AppendJsonLine((dir.Path() / "ok.jsonl").string(), "{}");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadText(dir.Path() / "ok.jsonl"), "{}\n");
}
