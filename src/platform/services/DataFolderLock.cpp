/*
 * Keeps a lock on a folder through an open descriptor of it. The descriptor is also the state: -1
 * means nothing is held. Moves hand it over and leave -1 behind, so just one object releases it.
 */
#include "platform/services/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this check a self-move would release the very lock it should keep.
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    DataFolderLock lock;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot lock data folder \"{}\": {}", folder.string(), std::strerror(errno));
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno; EWOULDBLOCK means another descriptor holds
        // the lock.
        const int e = errno;
        ::close(fd);
        error = e == EWOULDBLOCK ? fmt::format("another game is already running on data folder \"{}\"", folder.string())
                                 : fmt::format("cannot lock data folder \"{}\": {}", folder.string(), std::strerror(e));
        return lock;
    }
    lock.m_fd = fd;
    return lock;
}

void DataFolderLock::Release() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Makes a second Release, or the destructor after it, do nothing.
    m_fd = -1;
}

}  // namespace platform
