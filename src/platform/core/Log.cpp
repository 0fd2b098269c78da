/*
 * Routes each line to an installed sink or, without one, to stderr. A sink receives lines of every
 * level, since the minimum is checked only on the stderr path. LogCapture builds on this by
 * swapping in a sink that appends to its own vector and keeping the previous one to put back.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

namespace platform {
namespace {
Log::Sink g_sink;
LogLevel g_minimum = LogLevel::Info;
bool g_development = false;
std::string g_program;
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (g_sink) {
        g_sink(line);
        return;
    }
    if (level < g_minimum) return;
    std::fprintf(stderr, "%s%s%s\n", level == LogLevel::Info ? "" : g_program.c_str(), Prefix(level), line.text.c_str());
}

void Log::SetProgramName(std::string_view name) { g_program = name.empty() ? std::string() : std::string(name) + ": "; }
void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
bool Log::IsDevelopmentBuild() { return g_development; }
void Log::SetDevelopmentBuild(bool development) { g_development = development; }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](const LogLine& line) { m_lines.push_back(line); });
}
// The installed sink holds a pointer to this capture, so nested captures must be destroyed in
// reverse order, or an outdated sink is put back.
LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : m_lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
