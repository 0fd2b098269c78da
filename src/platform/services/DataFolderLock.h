#pragma once
#include <filesystem>
#include <string>

namespace platform {

/// One game per data folder: an advisory lock on the folder itself, held while the object
/// lives (the process's life, for the game's own). The lock needs no file of its own, so it
/// works in a read-only folder too, and the system drops it when the process ends however
/// it ends.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock of `folder` without waiting. When another holder has it (another
    /// game on the same folder) or the folder cannot be opened, the result holds nothing
    /// and `error` says why in one line.
    static DataFolderLock Acquire(const std::filesystem::path& folder, std::string& error);

    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
};

}  // namespace platform
