#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Engine;

/// Checks a whole content folder: project.json, every scene of the build, and every file
/// under scenes/, templates/, assets/ and resources/, with the types registered on the
/// running engine's process. The engine takes the folder's project settings.
class ContentValidator {
public:
    struct Report {
        std::vector<std::string> errors;  // one line each, in file order
        int filesChecked = 0;
    };
    static Report Validate(Engine& engine, const std::filesystem::path& contentDir);
};

}  // namespace platform
