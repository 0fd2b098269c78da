#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/LocalClock.h"

namespace platform {

/// Calendar arithmetic and ISO 8601 texts on the device's local time zone.
class LocalTime {
public:
    using TimePoint = LocalClock::TimePoint;
    /// "2026-12-25T21:30:00+01:00": the local date and time to the second, with the zone's
    /// offset from UTC at that moment.
    static std::string FormatIso(TimePoint time);
    /// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM"; without an offset
    /// the text is a local time. Nothing for anything else.
    static std::optional<TimePoint> ParseIso(std::string_view text);
    /// The same local time of day `days` calendar days later (not 24-hour steps, so a change
    /// of summer time in between keeps the time of day).
    static TimePoint AddDays(TimePoint time, int days);
};

}  // namespace platform
