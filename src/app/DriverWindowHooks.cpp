#include "app/DriverWindowHooks.h"

#include "app/DriverInput.h"
#include "app/DriverSession.h"

namespace app {

// The input lives until the process ends: its thread may still be blocked reading.
DriverWindowHooks::DriverWindowHooks(DriverSession& session) : m_session(session), m_input(*new DriverInput()) {}

bool DriverWindowHooks::BeforeFrame(float dt) {
    std::string line;
    while (!m_session.Busy() && !m_session.Ended() && m_input.Next(line)) m_session.HandleLine(line);
    if (!m_session.Busy() && (m_session.Ended() || m_input.Ended())) return false;
    m_session.BeforeFrame(dt);
    return true;
}

void DriverWindowHooks::AfterFrame(const std::function<std::string(const std::string&)>& screenshot) {
    m_session.AfterFrame(DriverFrame{screenshot});
}

}  // namespace app
