/*
 * Turns time points into ISO text and back, and moves them by calendar days, working through
 * broken-down local or UTC fields. The text carries whole seconds, so a fraction is lost in
 * formatting, and parsing refuses text that has one.
 */
#include "platform/core/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace platform {
namespace {

using std::chrono::system_clock;

std::tm LocalParts(LocalTime::TimePoint time) {
    const std::time_t t = system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string LocalTime::FormatIso(TimePoint time) {
    const std::tm local = LocalParts(time);
    const long offset = local.tm_gmtoff;
    // The sign is printed apart, so the offset is made positive before dividing: -12600 seconds
    // gives 210 minutes, written as -03:30.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                  minutes / 60, minutes % 60);
    return text;
}

std::optional<LocalTime::TimePoint> LocalTime::ParseIso(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != ' ') ||
        !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
        !Digits(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const std::string_view zone = text.substr(19);
    if (zone.empty()) {
        // -1 makes mktime work out whether daylight saving applies on that date, as text without a
        // zone is read as local time.
        parts.tm_isdst = -1;
        const std::time_t t = std::mktime(&parts);
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        return system_clock::from_time_t(t);
    }
    long offsetSeconds = 0;
    if (zone != "Z") {
        int offHours = 0, offMinutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, offHours) || zone[3] != ':' ||
            !Digits(zone, 4, 2, offMinutes) || offHours > 23 || offMinutes > 59)
            return std::nullopt;
        // Local time is UTC plus the offset, so it is subtracted below: 12:00 at +05:30 has an
        // offset of 19800 seconds and becomes 06:30 UTC.
        offsetSeconds = (offHours * 3600L + offMinutes * 60L) * (zone[0] == '-' ? -1 : 1);
    }
    const std::time_t utc = timegm(&parts);
    return system_clock::from_time_t(utc - offsetSeconds);
}

// Adds to the day field instead of adding 24-hour spans, so the local hour normally stays the same
// across a daylight saving change. mktime carries overflow into the month: 30 January plus 3 gives
// day 33, which becomes 2 February in a 31-day January.
LocalTime::TimePoint LocalTime::AddDays(TimePoint time, int days) {
    std::tm local = LocalParts(time);
    // The tm fields hold no fraction of a second, so it is set aside here and added back at the
    // end.
    const auto sub = time - system_clock::from_time_t(system_clock::to_time_t(time));
    local.tm_mday += days;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local)) + sub;
}

}  // namespace platform
