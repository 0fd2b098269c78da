#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

/// Small named values (int, float, string) kept across runs in one JSON file,
/// `prefs.json` in the data folder. Changes stay in memory until `Save()`.
///
/// Saving writes a temporary file of a name unique to the process in the same folder,
/// flushes it to the disk, renames it over the old file and flushes the folder, so a kill
/// at any moment leaves either the old or the new file whole.
///
/// Opening reads regular files only. A file that cannot be parsed, or a FIFO, device or
/// folder in its place, is reported, moved aside as `prefs.json.damaged-<UTC time>` and the
/// store starts empty; it is never overwritten. A file the process may not read is
/// reported and left where it is, and nothing is saved over it. Sections and keys of a
/// newer file version are kept on every rewrite, and so is its version number.
///
/// Several changes that belong together are made one save by a `Batch`: while one is
/// open, `Save()` only notes that a save is wanted, and the batch writes once at its end.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr const char* kFileName = "prefs.json";
    /// The file version this build writes; a file of a higher one is read and kept as it is.
    static constexpr int kVersion = 1;

    /// How opening went, for the player's notice.
    enum class ReadState {
        Fresh,       // no file yet (or a memory-only store)
        Loaded,      // the file was read
        SetAside,    // the file was damaged: kept as `DamagedCopy()`, the store started empty
        Unreadable,  // the file could not be read and was left in place (`ReadProblem()`)
    };

    /// Makes every `Save()` of its lifetime one write, done by `Commit()` (or at the end of
    /// the scope). Batches nest: only the outermost writes. Commit the same store it opened.
    ///   { PreferenceStore::Batch batch; Wallet::AddCurrency(...); PlayerData::...; batch.Commit(); }
    class Batch {
    public:
        explicit Batch(PreferenceStore& store = PreferenceStore::Instance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Ends the batch; the outermost one writes when a save was asked for inside it.
        /// False when that write failed (logged). Later calls return the same result.
        bool Commit();

    private:
        PreferenceStore& m_store;
        bool m_open = true;
        bool m_result = true;
    };

    /// A store kept in memory only (nothing is ever written).
    PreferenceStore();
    /// Opens the store of `folder` (which must exist), loading `prefs.json` when present.
    explicit PreferenceStore(std::filesystem::path folder);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The process's store. Before `OpenInstance` it is a memory-only store, so code that
    /// runs without a data folder (tests) still works.
    static PreferenceStore& Instance();
    /// Opens the process's store in `folder`, replacing the previous one (unsaved changes
    /// of that one are dropped).
    static PreferenceStore& OpenInstance(const std::filesystem::path& folder);
    /// Back to a fresh memory-only store.
    static void CloseInstance();

    /// The stored value, or `defaultValue` when the key is absent. A number of the other
    /// kind is converted (an int read as a float, a float read as an int rounded towards
    /// zero and kept in range) and the conversion is logged once per key; a string read as
    /// a number, or a number read as a string, is logged as an error and reads the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Setting a key replaces whatever it held, of any type.
    void SetInt(std::string_view key, int value);
    /// Adds `delta` to an int (absent reads 0), stopping at the ends of the int range
    /// instead of wrapping; returns the stored value.
    int AddInt(std::string_view key, int delta);
    /// A value that is not finite is refused (logged): the file could not hold it.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    /// Every key and its value, ordered by key (what outside tools list).
    const std::map<std::string, Value, std::less<>>& Entries() const { return m_values; }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every value to the file. False (logged) when it could not be written, or when
    /// a damaged or unreadable file is still in the way; the old file is then left as it
    /// was. Inside a `Batch` it only marks the save as wanted and returns true.
    bool Save();

    /// The file this store reads and writes; empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return m_file; }
    /// Where a damaged file was moved on opening; empty when none was.
    const std::filesystem::path& DamagedCopy() const { return m_damagedCopy; }
    ReadState GetReadState() const { return m_readState; }
    /// Why the file could not be read, in plain words; empty when it could.
    const std::string& ReadProblem() const { return m_readProblem; }
    /// Why the last save failed, in plain words ("the disk is full"); empty after a save
    /// that worked. A folder found read-only on opening reports here before any save.
    const std::string& WriteProblem() const { return m_writeProblem; }

private:
    void Load();
    void SetAside(const std::string& reason, const std::string& plainReason);
    void LeaveInPlace(const std::string& reason, const std::string& plainReason);
    void RemoveStaleTemporaries() const;
    void CheckFolderWritable();
    bool WriteFile();
    std::string Serialize() const;
    /// Logs a conversion or a type mismatch once per distinct line.
    void ReportType(std::string_view key, LogLevel level, const std::string& text) const;

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    std::filesystem::path m_damagedCopy;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_writeBlocked = false;  // a damaged or unreadable file is still in the way
    ReadState m_readState = ReadState::Fresh;
    std::string m_readProblem;
    std::string m_writeProblem;
    int m_fileVersion = kVersion;
    std::string m_otherSections;  // members of a newer file this build does not know, as JSON
    int m_batchDepth = 0;
    bool m_savePending = false;
    mutable std::vector<std::string> m_reportedKeys;
};

}  // namespace platform
