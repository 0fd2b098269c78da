#pragma once
#include <filesystem>

namespace platform {

/// The content folder the running game loads from (empty before content is loaded); the
/// default for `Resources` and for fixtures loaded from text.
const std::filesystem::path& ContentDir();
void SetContentDir(std::filesystem::path dir);

}  // namespace platform
