#include "app/DriverInput.h"

#include <iostream>
#include <memory>

namespace app {

DriverInput::DriverInput() {
    // The reader owns nothing of ours but this object, which lives until the process ends
    // (see RunDriver): the lines it reads after that are never taken.
    std::thread([this] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(std::move(line));
        }
        std::lock_guard lock(m_mutex);
        m_eof = true;
    }).detach();
}

bool DriverInput::Next(std::string& line) {
    std::lock_guard lock(m_mutex);
    if (m_lines.empty()) return false;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

bool DriverInput::Ended() {
    std::lock_guard lock(m_mutex);
    return m_eof && m_lines.empty();
}

}  // namespace app
