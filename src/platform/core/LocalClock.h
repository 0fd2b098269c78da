#pragma once
#include <chrono>
#include <functional>

namespace platform {

/// The device's local date and time (ad cooldowns, notification schedules). Tests inject one.
class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    /// Replaces the clock; an empty function restores the real one.
    static void Set(std::function<TimePoint()> clock);
};

}  // namespace platform
