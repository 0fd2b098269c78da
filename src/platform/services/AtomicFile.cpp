/*
 * Reads and replaces whole files with POSIX calls, reporting failures through errno values instead
 * of exceptions of its own. Write builds the new contents under a temporary name and renames it
 * into place only after the data has been flushed, while SetAside renames a file out of the way
 * under a name that is free.
 */
#include "platform/services/AtomicFile.h"
#include "platform/services/PersistentStorage.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "platform/core/LocalClock.h"

namespace platform {
namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal stopped the call before it wrote anything, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: if 4096 of 10000 went out, the next round
        // starts at offset 4096 with 5904 left.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(LocalClock::Now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, int& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before the close below, which may change errno.
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::string AtomicFile::Write(const std::filesystem::path& file, const std::string& text, int* errorOut) {
    // A name no other process (a second game on the folder, a killed one) can share.
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one: the second
    // write in process 42 to "a.json" uses "a.json.tmp-42-2".
    const std::filesystem::path temp = fmt::format("{}.tmp-{}-{}", file.string(), ::getpid(), ++counter);
    // The error is passed by value because unlink may overwrite errno before the message is built.
    auto fail = [&](const char* what, int error) {
        ::unlink(temp.c_str());
        if (errorOut) *errorOut = error;
        return fmt::format("{} failed: {}", what, std::strerror(error));
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating the temporary file", errno);
    if (!WriteAll(fd, text)) {
        const int error = errno;
        ::close(fd);
        return fail("writing", error);
    }
    // The data must be on disk before the rename, or a power cut could leave the final name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flushing", error);
    }
    if (::close(fd) != 0) return fail("closing", errno);
    if (std::rename(temp.c_str(), file.c_str()) != 0) return fail("renaming", errno);
    // The rename lives in the folder: flush it too, or a power cut may undo it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // A failure to open or flush the folder is not reported, since the new file is already in
    // place by then.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    PersistentStorage::Flush();
    return {};
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file, int& error) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as taken. When the
    // plain name is taken, "-2" is tried, then "-3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = fmt::format("{}-{}", base, n);
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        error = errno;
        return std::nullopt;
    }
    return aside;
}

}  // namespace platform
