#pragma once
#include <filesystem>
#include <string>

namespace test {

/// A fresh data folder under the system's temporary folder with the process's preference
/// store opened on it; the store is closed and the folder removed when this goes out of
/// scope. Declare it after the scene context so the store closes before the engine goes.
class TempDataFolder {
public:
    explicit TempDataFolder(const std::string& name);
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

}  // namespace test
