/*
 * Tries the possible content folders in order of precedence and returns the first that exists, or
 * an error line with an empty path.
 */
#include "app/ContentFolder.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {
// The error_code overload reports failure without throwing, so a missing or unreadable path simply
// counts as no folder.
bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// For /opt/game/bin/cartbrawl this gives /opt/game/share/cartbrawl. The path is empty when the
// link cannot be read, which Resolve checks for.
fs::path InstalledCopy() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path() / ".." / "share" / "cartbrawl").lexically_normal();
}
}  // namespace

ContentFolder::Result ContentFolder::Resolve(const std::optional<std::string>& option) {
    // An explicit choice that does not exist is an error, never a silent fallback.
    if (option) {
        if (IsFolder(*option)) return {*option, {}};
        return {{}, fmt::format("content folder \"{}\" (--content) does not exist", *option)};
    }
    // A variable set to nothing counts as not set.
    if (const char* env = std::getenv("CARTBRAWL_CONTENT"); env && *env) {
        if (IsFolder(env)) return {env, {}};
        return {{}, fmt::format("content folder \"{}\" ($CARTBRAWL_CONTENT) does not exist", env)};
    }
#ifdef CARTBRAWL_SOURCE_CONTENT
    // Unlike the explicit choices above, a missing folder here just moves the search on.
    if (IsFolder(CARTBRAWL_SOURCE_CONTENT)) return {CARTBRAWL_SOURCE_CONTENT, {}};
#endif
    const fs::path installed = InstalledCopy();
    if (!installed.empty() && IsFolder(installed)) return {installed, {}};
    return {{}, fmt::format("no content folder found (give --content DIR or set $CARTBRAWL_CONTENT; looked for {})",
                            installed.empty() ? std::string("<prefix>/share/cartbrawl") : installed.string())};
}

}  // namespace app
