#pragma once
#include <filesystem>

namespace platform {

class Engine;

/// Loads `contentDir/project.json` into the engine's settings and installs the content's
/// scene list as the engine's scene source; remembers the folder for `Resources` and for
/// fixtures loaded from text (`ContentDir()`). Throws `DataError` (missing folder, bad
/// project file).
void LoadContent(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace platform
