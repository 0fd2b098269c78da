#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// Finds the content folder: `--content DIR`, else `$CARTBRAWL_CONTENT`, else the source
/// tree's `content/` (a build run in place), else the installed copy next to the binary
/// (`bin/../share/cartbrawl`).
class ContentFolder {
public:
    struct Result {
        std::filesystem::path dir;  // empty when none was found
        std::string error;          // one line saying why
    };
    static Result Resolve(const std::optional<std::string>& option);
};

}  // namespace app
