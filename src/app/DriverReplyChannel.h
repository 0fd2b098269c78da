#pragma once
#include <cstdio>
#include <string>

namespace app {

/// Keeps standard output for the driver's replies alone: whatever else the process prints
/// there (a library, a stray printf) lands on standard error instead.
class DriverReplyChannel {
public:
    DriverReplyChannel();
    ~DriverReplyChannel();
    DriverReplyChannel(const DriverReplyChannel&) = delete;
    DriverReplyChannel& operator=(const DriverReplyChannel&) = delete;

    bool Open() const { return m_out != nullptr; }
    /// One line, flushed at once (the caller waits for it).
    void Write(const std::string& line);

private:
    std::FILE* m_out = nullptr;
};

}  // namespace app
