#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
class Engine;
}

namespace app {

/// Keeps the engine log for the driver's `log` command and `until log` waits, numbering
/// each line and stamping it with the frame and game time it was written in; every line
/// still goes to standard error as usual. The previous output comes back on destruction.
class DriverLog {
public:
    struct Line {
        std::int64_t seq;
        int frame;
        double time;
        platform::LogLevel level;
        std::string text;
    };

    explicit DriverLog(const platform::Engine& engine);
    ~DriverLog();
    DriverLog(const DriverLog&) = delete;
    DriverLog& operator=(const DriverLog&) = delete;

    /// The number of the last line written (0 before any).
    std::int64_t LastSeq() const { return m_next - 1; }
    /// The lines numbered above `seq`, oldest first (the oldest may have been let go).
    std::vector<const Line*> Since(std::int64_t seq) const;
    /// Whether a line numbered above `seq` contains `text`.
    bool ContainsSince(std::int64_t seq, std::string_view text) const;

    static const char* LevelName(platform::LogLevel level);

private:
    void Write(const platform::LogLine& line);

    /// Enough for long sessions; older lines are let go.
    static constexpr std::size_t c_MaxLines = 100000;
    const platform::Engine& m_engine;
    std::vector<Line> m_lines;
    std::int64_t m_next = 1;
    platform::Log::Sink m_previous;
};

}  // namespace app
