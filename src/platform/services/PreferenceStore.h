#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// Small named values (int, float, string) kept across runs in one JSON file,
/// `prefs.json` in the data folder. Changes stay in memory until `Save()`.
///
/// Saving writes a temporary file in the same folder, flushes it to the disk, renames it
/// over the old file and flushes the folder, so a kill at any moment leaves either the old
/// or the new file whole. A file that cannot be read or parsed is reported, moved aside as
/// `prefs.json.damaged-<UTC time>` and the store starts empty; it is never overwritten.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr const char* kFileName = "prefs.json";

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

    /// The stored value, or `defaultValue` when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Setting a key replaces whatever it held, of any type.
    void SetInt(std::string_view key, int value);
    /// A value that is not finite is refused (logged): the file could not hold it.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    /// Every key and its value, ordered by key (what outside tools list).
    const std::map<std::string, Value, std::less<>>& Entries() const { return m_values; }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every value to the file. False (logged) when it could not be written, or when
    /// a damaged file could not be moved aside; the old file is then left as it was.
    bool Save();

    /// The file this store reads and writes; empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return m_file; }
    /// Where a damaged file was moved on opening; empty when none was.
    const std::filesystem::path& DamagedCopy() const { return m_damagedCopy; }

private:
    void Load();
    void SetAside(const std::string& reason);
    std::string Serialize() const;

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    std::filesystem::path m_damagedCopy;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_writeBlocked = false;  // a damaged file is still in the way
};

}  // namespace platform
