/*
 * Keeps typed key-value settings in a map and mirrors them to one JSON file. Opening a store with
 * a folder runs the load once. That either fills the map from a file that passed its checks in
 * full, or leaves it empty and records what happened in the read state and the two problem texts.
 * Getters and setters then touch only the map. A save request goes through the batch counter to
 * the writer, which turns the whole map back into JSON and hands it to AtomicFile. A block set
 * while loading stays for the store's lifetime and stops later writes.
 */
#include "platform/services/PreferenceStore.h"
#include "platform/services/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace platform {
namespace {
using nlohmann::json;

std::unique_ptr<PreferenceStore>& InstanceSlot() {
    static std::unique_ptr<PreferenceStore> instance;
    return instance;
}

std::string ErrnoText(int error) { return std::strerror(error); }

/// What a failed write means to a player.
std::string PlainWriteProblem(int error) {
    // The texts reach the player through WriteProblem(), so codes with the same meaning for a
    // player share one sentence; an unlisted code keeps the system's own wording.
    switch (error) {
        case EROFS: return "the data folder is read-only";
        case EACCES:
        case EPERM: return "the game may not write to its data folder";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case ENOENT:
        case ENOTDIR: return "the data folder is missing";
        default: return ErrnoText(error);
    }
}

const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// The members that Load interprets and Serialize rebuilds from the map. Any other top-level name
// is carried through m_otherSections instead, so this list must stay in step with both methods.
bool IsSection(const std::string& key) {
    return key == "version" || key == "ints" || key == "floats" || key == "strings";
}

/// Why the parsed document is not a preference file, or empty when it is one.
std::string Check(const json& doc) {
    // This test comes first because the lookups below need an object. They also ask contains()
    // before indexing, since the const operator[] of nlohmann::json must not be given a missing
    // key.
    if (!doc.is_object()) return "the top level is not an object";
    for (const char* section : {"ints", "floats", "strings"})
        if (doc.contains(section) && !doc[section].is_object())
            return fmt::format("\"{}\" is not an object", section);
    // The upper bound is there because Load narrows the version to int. A file without a version
    // passes, and Load then takes it as kVersion.
    if (doc.contains("version") && (!doc["version"].is_number_integer() || doc["version"].get<std::int64_t>() < 1 ||
                                    doc["version"].get<std::int64_t>() > std::numeric_limits<int>::max()))
        return "\"version\" is not a whole number of 1 or more";
    return {};
}
}  // namespace

PreferenceStore::PreferenceStore() = default;

// The path of the file is built from the member m_folder, not from the moved-from parameter, which
// works because m_folder is declared before m_file.
PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_file(m_folder / kFileName) {
    Load();
}

// Destruction does not save; changes made since the last written save are lost with the store.
PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<PreferenceStore>();
    return *slot;
}

PreferenceStore& PreferenceStore::OpenInstance(const std::filesystem::path& folder) {
    // The new store is built, and its file loaded, before the old one is destroyed. References
    // obtained earlier from Instance() dangle afterwards, including the one held by an open Batch.
    InstanceSlot() = std::make_unique<PreferenceStore>(folder);
    return *InstanceSlot();
}

void PreferenceStore::CloseInstance() { InstanceSlot().reset(); }

void PreferenceStore::Load() {
    RemoveStaleTemporaries();
    // Non-blocking, so a FIFO in the file's place cannot hang the start; only a regular
    // file is read from.
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A missing folder gives ENOENT as well, so it also counts as a first run: the state stays
        // Fresh, and the missing folder is reported when a save fails.
        if (error == ENOENT) {  // first run
            CheckFolderWritable();
            return;
        }
        LeaveInPlace("cannot be read: " + ErrnoText(error),
                     error == EACCES || error == EPERM ? "the game may not read its save file"
                                                       : "the save file cannot be read (" + ErrnoText(error) + ")");
        return;
    }
    // A folder can be opened read-only without an error, so a successful open proves nothing about
    // the kind of file; the mode has to be checked before reading.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool statFailed = info.st_mode == 0;
        ::close(fd);
        SetAside(statFailed ? "cannot be read: " + ErrnoText(errno)
                            : fmt::format("cannot be read: it is {}, not a regular file", FileKind(info.st_mode)),
                 "it is not a save file");
        return;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        // One call may return fewer bytes than asked for, so the loop appends what came and stops
        // only at 0, the end of the file. A call interrupted by a signal is repeated.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            const int error = errno;
            ::close(fd);
            LeaveInPlace("cannot be read: " + ErrnoText(error), "the save file cannot be read (" + ErrnoText(error) + ")");
            return;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    json doc;
    try {
        // An empty or cut-off file throws here too, and so is set aside like any other invalid
        // JSON.
        doc = json::parse(text);
    } catch (const json::exception& e) {
        SetAside(std::string("is not valid JSON: ") + e.what(), "it is damaged");
        return;
    }
    if (std::string why = Check(doc); !why.empty()) {
        SetAside(why, "it is damaged");
        return;
    }
    // Entries are collected in a local map and moved into m_values only after the last check, so
    // one bad entry rejects the whole file and never leaves the store half filled.
    std::map<std::string, Value, std::less<>> values;
    // The three sections share one key space. emplace refuses a key already taken, so "a" under
    // both "ints" and "strings" makes the file count as damaged rather than letting one value win
    // silently.
    auto add = [&](const std::string& key, Value v) -> bool { return values.emplace(key, std::move(v)).second; };
    std::string why;
    if (doc.contains("ints"))
        for (const auto& [key, v] : doc["ints"].items()) {
            if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                v.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                why = fmt::format("int \"{}\" is not a whole number in range", key);
                break;
            }
            if (!add(key, static_cast<int>(v.get<std::int64_t>()))) why = fmt::format("key \"{}\" appears twice", key);
        }
    if (why.empty() && doc.contains("floats"))
        for (const auto& [key, v] : doc["floats"].items()) {
            // Finiteness is tested after narrowing to float: 1e39 is a finite double but becomes
            // infinity as a float, and is rejected. A whole number such as 3 is accepted and read
            // as 3.0.
            if (!v.is_number() || !std::isfinite(static_cast<float>(v.get<double>()))) {
                why = fmt::format("float \"{}\" is not a finite number", key);
                break;
            }
            if (!add(key, static_cast<float>(v.get<double>()))) why = fmt::format("key \"{}\" appears twice", key);
        }
    if (why.empty() && doc.contains("strings"))
        for (const auto& [key, v] : doc["strings"].items()) {
            if (!v.is_string()) {
                why = fmt::format("string \"{}\" is not a string", key);
                break;
            }
            if (!add(key, v.get<std::string>())) why = fmt::format("key \"{}\" appears twice", key);
        }
    if (!why.empty()) {
        SetAside(why, "it is damaged");
        return;
    }
    m_values = std::move(values);
    m_fileVersion = doc.contains("version") ? static_cast<int>(doc["version"].get<std::int64_t>()) : kVersion;
    // What this build does not know is kept for the build that wrote it.
    json other = json::object();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!IsSection(it.key())) other[it.key()] = it.value();
    // Kept as text and parsed again by Serialize; an empty string means there is nothing to carry
    // over.
    m_otherSections = other.empty() ? std::string() : other.dump();
    if (m_fileVersion > kVersion)
        Log::Warning(fmt::format("preference file \"{}\" is of version {}, newer than this build's {}; what this "
                                 "build does not know is kept as it is",
                                 m_file.string(), m_fileVersion, kVersion));
    m_readState = ReadState::Loaded;
    CheckFolderWritable();
}

void PreferenceStore::SetAside(const std::string& reason, const std::string& plainReason) {
    int error = 0;
    // Moving the file frees its name, so m_writeBlocked stays false and the next save creates a
    // new file. If the move fails, the file is still in the way and LeaveInPlace blocks saving
    // instead.
    const std::optional<std::filesystem::path> aside = AtomicFile::SetAside(m_file, error);
    if (!aside) {
        LeaveInPlace(fmt::format("{}; it could not be moved aside ({})", reason, ErrnoText(error)), plainReason);
        return;
    }
    m_damagedCopy = *aside;
    m_readState = ReadState::SetAside;
    m_readProblem = plainReason;
    Log::Error(fmt::format("preference file \"{}\" {}; kept as \"{}\", preferences start empty", m_file.string(),
                           reason, aside->string()));
    CheckFolderWritable();
}

void PreferenceStore::LeaveInPlace(const std::string& reason, const std::string& plainReason) {
    // Nothing in this class resets the flag. WriteFile returns before it would clear
    // m_writeProblem, so both last until another store is opened.
    m_writeBlocked = true;
    m_readState = ReadState::Unreadable;
    m_readProblem = plainReason;
    m_writeProblem = "the save file that could not be read is left untouched";
    Log::Error(fmt::format("preference file \"{}\" {}; it is left where it is, preferences start empty and will "
                           "not be saved over it",
                           m_file.string(), reason));
}

void PreferenceStore::CheckFolderWritable() {
    // This only reports early. It does not block saving, so a later save is still tried, and one
    // that works clears the message.
    if (::access(m_folder.c_str(), W_OK) != 0 && errno != ENOENT) {
        m_writeProblem = PlainWriteProblem(errno);
        Log::Error(fmt::format("preferences in \"{}\" cannot be saved: {}", m_folder.string(), m_writeProblem));
    }
}

void PreferenceStore::RemoveStaleTemporaries() const {
    // Temporary files are named "prefs.json.tmp-<pid>-<n>"; those of processes that no
    // longer run were left by a kill during a save.
    std::error_code ec;
    const std::string prefix = std::string(kFileName) + ".tmp-";
    // An error while listing, such as a missing folder, just ends the loop; the cleanup never
    // stops the store from opening.
    for (auto it = std::filesystem::directory_iterator(m_folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // For "prefs.json.tmp-4321-2" strtol stops at the second dash and yields 4321. A name
        // without digits there yields 0 and is skipped below, because kill() takes 0 and negative
        // numbers as process groups.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it does
        // not; EPERM means it runs under another user, so its file is kept.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

std::string PreferenceStore::Serialize() const {
    json doc = m_otherSections.empty() ? json::object() : json::parse(m_otherSections);
    // A file of version 3 rewritten by a build of version 1 stays at 3, so its unknown sections
    // are not relabelled as an older format.
    doc["version"] = std::max(m_fileVersion, kVersion);
    doc["ints"] = json::object();
    doc["floats"] = json::object();
    doc["strings"] = json::object();
    // The type held by each value picks its section, which is how Load recovers that type.
    // Widening a float to double is exact, so the same float comes back.
    for (const auto& [key, v] : m_values) {
        if (const int* i = std::get_if<int>(&v))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&v))
            doc["floats"][key] = static_cast<double>(*f);
        else
            doc["strings"][key] = std::get<std::string>(v);
    }
    return doc.dump(2) + "\n";
}

bool PreferenceStore::Save() {
    if (m_file.empty()) return true;  // memory-only
    if (m_batchDepth > 0) {
        // True here means only that the request was noted; the real outcome comes from the
        // Commit() that ends the outermost batch.
        m_savePending = true;
        return true;
    }
    return WriteFile();
}

bool PreferenceStore::WriteFile() {
    if (m_writeBlocked) {
        Log::Error(fmt::format("preferences not saved: the file \"{}\" that could not be read is still in the way",
                               m_file.string()));
        return false;
    }
    int error = 0;
    // Write returns the failure as text, empty on success, and the error number through the
    // pointer: the text goes to the log, the number becomes the player's message.
    if (const std::string failed = AtomicFile::Write(m_file, Serialize(), &error); !failed.empty()) {
        m_writeProblem = PlainWriteProblem(error);
        Log::Error(fmt::format("preferences not saved to \"{}\": {}", m_file.string(), failed));
        return false;
    }
    m_writeProblem.clear();
    return true;
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : m_store(store) { ++m_store.m_batchDepth; }

// A write done here has no caller to return its result to; a failure shows only in the log and in
// WriteProblem().
PreferenceStore::Batch::~Batch() { Commit(); }

bool PreferenceStore::Batch::Commit() {
    // Guards the counter: after an explicit Commit() the destructor calls it again, and a second
    // decrement would end an enclosing batch too early.
    if (!m_open) return m_result;
    m_open = false;
    // With two nested batches the depth goes from 2 to 1 at the inner Commit(), which returns true
    // without writing; the outer one reaches 0 and writes if either asked for a save.
    if (--m_store.m_batchDepth == 0 && m_store.m_savePending) {
        // Cleared before writing, so a failed save is not repeated by the next batch unless it is
        // asked for again.
        m_store.m_savePending = false;
        m_result = m_store.WriteFile();
    }
    return m_result;
}

void PreferenceStore::ReportType(std::string_view key, LogLevel level, const std::string& text) const {
    (void)key;
    // Once per distinct line: a value read every frame logs its conversion once.
    if (std::find(m_reportedKeys.begin(), m_reportedKeys.end(), text) != m_reportedKeys.end()) return;
    // The cap bounds the memory used; once 256 lines are held, a new one is still logged but no
    // longer remembered.
    if (m_reportedKeys.size() < 256) m_reportedKeys.push_back(text);
    Log::Write(level, text);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    if (const float* f = std::get_if<float>(&it->second)) {
        const double whole = std::trunc(static_cast<double>(*f));
        // Converting a float outside the int range is undefined, so it is clamped first, as a
        // double, which holds both limits exactly. 3e9 reads as 2147483647 and -2.7 as -2. The
        // stored float stays unchanged.
        const int value = static_cast<int>(std::clamp<double>(whole, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
        ReportType(key, LogLevel::Warning,
                   fmt::format("preference \"{}\" holds the float {}; read as the whole number {}", key, *f, value));
        return value;
    }
    ReportType(key, LogLevel::Error,
               fmt::format("preference \"{}\" holds a string, not a whole number; read as {}", key, defaultValue));
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    if (const int* i = std::get_if<int>(&it->second)) {
        // Above 16777216 a float cannot hold every whole number, so 16777217 reads as 16777216.
        const float value = static_cast<float>(*i);
        ReportType(key, LogLevel::Warning,
                   fmt::format("preference \"{}\" holds the whole number {}; read as the float {}", key, *i, value));
        return value;
    }
    ReportType(key, LogLevel::Error,
               fmt::format("preference \"{}\" holds a string, not a number; read as {}", key, defaultValue));
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    ReportType(key, LogLevel::Error,
               fmt::format("preference \"{}\" holds a number, not a string; read as \"{}\"", key, defaultValue));
    return std::string(defaultValue);
}

int PreferenceStore::AddInt(std::string_view key, int delta) {
    // The sum is formed in 64 bits, where two ints cannot overflow: 2147483647 plus 1 is clamped
    // back to 2147483647. A float under the key is truncated first and a string counts as 0;
    // either is then replaced by an int.
    const std::int64_t sum = static_cast<std::int64_t>(GetInt(key, 0)) + delta;
    const int value = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    SetInt(key, value);
    return value;
}

void PreferenceStore::SetInt(std::string_view key, int value) { m_values.insert_or_assign(std::string(key), value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no form for infinity or NaN. The library would write null, and Load would then
    // reject the whole file as damaged.
    if (!std::isfinite(value)) {
        Log::Error(fmt::format("preference \"{}\": {} is not a finite number; not stored", key, value));
        return;
    }
    m_values.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
}

// Sections carried over from a newer file and its version number are not cleared, and the file
// keeps its old values until the next save.
void PreferenceStore::DeleteAll() { m_values.clear(); }

}  // namespace platform
