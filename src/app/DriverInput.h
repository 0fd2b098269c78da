#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace app {

/// Standard input read line by line on a thread of its own, so a window keeps drawing
/// while no command comes. The thread is left to end with the process: it may be blocked
/// reading when the window closes.
class DriverInput {
public:
    DriverInput();
    DriverInput(const DriverInput&) = delete;
    DriverInput& operator=(const DriverInput&) = delete;

    /// The next line read, if one is waiting.
    bool Next(std::string& line);
    /// The input has ended and every line was taken.
    bool Ended();

private:
    std::mutex m_mutex;
    std::deque<std::string> m_lines;
    bool m_eof = false;
};

}  // namespace app
