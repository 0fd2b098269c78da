#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// Whole-file reads and crash-safe writes for the small files of the data folder.
class AtomicFile {
public:
    /// The file's bytes; nothing when it cannot be read, with `error` set to errno
    /// (ENOENT for a file that does not exist).
    static std::optional<std::string> Read(const std::filesystem::path& file, int& error);
    /// Writes `text` to a temporary file beside `file` (a name no other process shares),
    /// flushes it, renames it over `file` and flushes the folder, so a kill leaves the old or
    /// the new file whole, never a mix. Empty on success, else what failed, with `error`
    /// (when given) set to errno.
    static std::string Write(const std::filesystem::path& file, const std::string& text, int* error = nullptr);
    /// Moves `file` aside as "<file>.damaged-<UTC time>" (numbered when taken). The new
    /// path, or nothing (with `error` set to errno) when it could not be moved.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, int& error);
};

}  // namespace platform
