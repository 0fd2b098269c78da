/*
 * Holds the one process-wide content folder in a function-local static, so it exists at the first
 * call.
 */
#include "platform/data/ContentDir.h"

#include <utility>

namespace platform {
namespace {
std::filesystem::path& CurrentDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

const std::filesystem::path& ContentDir() { return CurrentDir(); }
void SetContentDir(std::filesystem::path dir) { CurrentDir() = std::move(dir); }

}  // namespace platform
