/*
 * Installs a local clock that runs at the system clock's pace, shifted by an offset that Set
 * replaces and Advance adds to.
 */
#include "app/DriverClock.h"

#include "platform/core/LocalClock.h"
#include "platform/core/LocalTime.h"

namespace app {

DriverClock::DriverClock() {
    // The function holds this object's address, so the destructor must withdraw it.
    platform::LocalClock::Set([this] { return std::chrono::system_clock::now() + m_offset; });
}

DriverClock::~DriverClock() { platform::LocalClock::Set({}); }

std::string DriverClock::LocalText() const { return platform::LocalTime::FormatIso(platform::LocalClock::Now()); }

bool DriverClock::Set(const std::string& iso) {
    const auto wanted = platform::LocalTime::ParseIso(iso);
    if (!wanted) return false;
    // At 10:00, asking for 21:30 stores 11.5 hours; five minutes later the clock reads 21:35.
    m_offset = *wanted - std::chrono::system_clock::now();
    return true;
}

void DriverClock::Advance(double seconds) {
    m_offset += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace app
