/*
 * Picks the game's data folder from the command line or the environment and keeps it in one path
 * shared by the process. Open stores the path only after the folder has proved usable, so a failed
 * Open leaves the earlier one in force.
 */
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::filesystem::path& CurrentFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}
}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& commandLineValue) {
    // This value and CARTBRAWL_DATA_DIR are used as given, with no "cartbrawl" folder added.
    if (commandLineValue && !commandLineValue->empty()) return std::filesystem::path(*commandLineValue);
    if (auto dir = Variable("CARTBRAWL_DATA_DIR")) return std::filesystem::path(*dir);
    if (auto xdg = Variable("XDG_DATA_HOME")) {
        const std::filesystem::path base(*xdg);
        // A relative base falls through to the next rule: XDG_DATA_HOME=data with HOME=/home/me
        // gives /home/me/.local/share/cartbrawl.
        if (base.is_absolute()) return base / "cartbrawl";
    }
    if (auto home = Variable("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "cartbrawl";
    return {};
}

std::optional<std::filesystem::path> DataFolder::Open(const std::optional<std::string>& commandLineValue) {
    const std::filesystem::path folder = Resolve(commandLineValue);
    if (folder.empty()) {
        Log::Error("no data folder: pass --data-dir or set CARTBRAWL_DATA_DIR, XDG_DATA_HOME or HOME");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error. When is_directory says no without setting an error
    // code, the message below falls back to "not a directory".
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Error(fmt::format("cannot use data folder \"{}\": {}", folder.string(),
                               ec ? ec.message() : std::string("not a directory")));
        return std::nullopt;
    }
    CurrentFolder() = folder;
    return folder;
}

const std::filesystem::path& DataFolder::Current() { return CurrentFolder(); }
void DataFolder::SetCurrent(std::filesystem::path folder) { CurrentFolder() = std::move(folder); }

}  // namespace platform
