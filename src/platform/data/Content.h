#pragma once
#include <filesystem>

namespace platform {

class Engine;

/// Loads `contentDir/project.json` into the engine's settings and installs the content's
/// scene list as the engine's scene source; remembers the folder for `Resources` and for
/// fixtures loaded from text. Throws `DataError` (missing folder, bad project file).
void LoadContent(Engine& engine, const std::filesystem::path& contentDir);

/// The folder the last `LoadContent` used (empty before).
const std::filesystem::path& ContentDir();

}  // namespace platform
