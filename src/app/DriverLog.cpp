/*
 * Copies each engine log line to standard error and into a numbered list. The constructor installs
 * a sink that calls Write on this object, and the destructor puts the former sink back. Since and
 * ContainsSince then search the list by number.
 */
#include "app/DriverLog.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"

namespace app {

DriverLog::DriverLog(const platform::Engine& engine) : m_engine(engine) {
    m_previous = platform::Log::SetSink([this](const platform::LogLine& line) { Write(line); });
}

DriverLog::~DriverLog() { platform::Log::SetSink(std::move(m_previous)); }

const char* DriverLog::LevelName(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Info: return "info";
        case platform::LogLevel::Warning: return "warning";
        case platform::LogLevel::Error: return "error";
    }
    return "info";
}

void DriverLog::Write(const platform::LogLine& line) {
    const char* prefix = line.level == platform::LogLevel::Info ? "" : line.level == platform::LogLevel::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
    // Drops the oldest 10000 of 100000 lines in one go, because each erase at the front shifts all
    // the rest. Pointers handed out by Since do not survive a Write.
    if (m_lines.size() >= c_MaxLines) m_lines.erase(m_lines.begin(), m_lines.begin() + c_MaxLines / 10);
    m_lines.push_back({m_next++, m_engine.FrameCount(), m_engine.GameTime(), line.level, line.text});
}

std::vector<const DriverLog::Line*> DriverLog::Since(std::int64_t seq) const {
    std::vector<const Line*> out;
    auto first = std::upper_bound(m_lines.begin(), m_lines.end(), seq, [](std::int64_t s, const Line& l) { return s < l.seq; });
    for (auto it = first; it != m_lines.end(); ++it) out.push_back(&*it);
    return out;
}

bool DriverLog::ContainsSince(std::int64_t seq, std::string_view text) const {
    for (const Line* l : Since(seq))
        if (l->text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace app
