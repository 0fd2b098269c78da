#include "app/DriverClock.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/core/LocalClock.h"

namespace app {

DriverClock::DriverClock() {
    platform::LocalClock::Set([this] { return std::chrono::system_clock::now() + m_offset; });
}

DriverClock::~DriverClock() { platform::LocalClock::Set({}); }

std::string DriverClock::LocalText() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(platform::LocalClock::Now());
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%dT%H:%M:%S");
    return out.str();
}

std::optional<std::chrono::system_clock::time_point> DriverClock::ParseLocal(const std::string& isoLocal) {
    std::tm local{};
    std::istringstream in(isoLocal);
    in >> std::get_time(&local, "%Y-%m-%dT%H:%M:%S");
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    local.tm_isdst = -1;  // whatever the zone says for that date
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

bool DriverClock::Set(const std::string& isoLocal) {
    const auto wanted = ParseLocal(isoLocal);
    if (!wanted) return false;
    m_offset = *wanted - std::chrono::system_clock::now();
    return true;
}

void DriverClock::Advance(double seconds) {
    m_offset += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace app
