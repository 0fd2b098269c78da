#pragma once
#include <chrono>
#include <optional>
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

    /// "2026-12-25T09:30:00" (local time, ISO 8601).
    std::string LocalText() const;
    /// Moves the clock so it reads this local time now; false when the text is not a
    /// local date and time "YYYY-MM-DDTHH:MM:SS".
    bool Set(const std::string& isoLocal);
    void Advance(double seconds);

    static std::optional<std::chrono::system_clock::time_point> ParseLocal(const std::string& isoLocal);

private:
    std::chrono::system_clock::duration m_offset{0};
};

}  // namespace app
