#pragma once
#include <chrono>
#include <string>

namespace app {

/// The device's local clock as the driver moves it: the real clock plus an offset that
/// `Set` and `Advance` change (ad cooldowns and notification times read it). The real
/// clock comes back on destruction.
class DriverClock {
public:
    DriverClock();
    ~DriverClock();
    DriverClock(const DriverClock&) = delete;
    DriverClock& operator=(const DriverClock&) = delete;

    /// "2026-12-25T09:30:00+01:00" (local time and its offset from UTC, ISO 8601).
    std::string LocalText() const;
    /// Moves the clock so it reads this time now; false when the text is not
    /// "YYYY-MM-DDTHH:MM:SS" (local), optionally followed by "Z" or "+HH:MM".
    bool Set(const std::string& iso);
    void Advance(double seconds);

private:
    std::chrono::system_clock::duration m_offset{0};
};

}  // namespace app
