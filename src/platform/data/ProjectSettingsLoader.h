#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/scene/ProjectSettings.h"

namespace platform {

/// Reads `project.json`: scene list, tags, layers, pairs of layers that do not collide,
/// fixed step, development flag. Throws `DataError`.
class ProjectSettingsLoader {
public:
    static ProjectSettings Load(const std::filesystem::path& file, const std::string& display = "project.json");
    static ProjectSettings Parse(std::string_view json, const std::string& display = "project.json");
};

}  // namespace platform
