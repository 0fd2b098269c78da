#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// The engine log. Lines go to stderr unless a capture is installed (tests).
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Warnings and errors written to stderr start with "<name>: " (so they read like the
    /// program's other error lines); empty by default.
    static void SetProgramName(std::string_view name);

    /// Lines below this level are dropped (the headless runs keep Info quiet).
    static void SetMinimumLevel(LogLevel level);

    /// Whether this is a development build (project setting); some lines are only
    /// written then.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    using Sink = std::function<void(const LogLine&)>;
    /// Replaces the output; returns the previous sink. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
};

/// Records every log line while it lives; restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    Log::Sink m_previous;
};

}  // namespace platform
