#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The folder where the game keeps what it writes (preferences, analytics, notifications).
/// Chosen once at start-up: the `--data-dir` value, else `$CARTBRAWL_DATA_DIR`, else
/// `$XDG_DATA_HOME/cartbrawl`, else `$HOME/.local/share/cartbrawl`.
class DataFolder {
public:
    DataFolder() = delete;

    /// The folder the rules above pick, without touching the disk. Empty variables count as
    /// unset; a relative `$XDG_DATA_HOME` is ignored, as the XDG rules say. Empty when no
    /// rule gives a folder (no `$HOME` either).
    static std::filesystem::path Resolve(const std::optional<std::string>& commandLineValue);

    /// Resolves, creates the folder (and its parents) and remembers it as `Current()`.
    /// Logs an error and returns nothing when there is no folder or it cannot be created.
    static std::optional<std::filesystem::path> Open(const std::optional<std::string>& commandLineValue);

    /// The folder `Open` settled on; empty before that.
    static const std::filesystem::path& Current();
    /// Uses `folder` as the current one (tests); creates nothing.
    static void SetCurrent(std::filesystem::path folder);
};

}  // namespace platform
