/*
 * Reads the system clock unless a replacement function sits in one process-wide slot, which is
 * tested on each call of Now.
 */
#include "platform/core/LocalClock.h"

namespace platform {
namespace {
std::function<LocalClock::TimePoint()>& Override() {
    static std::function<LocalClock::TimePoint()> clock;
    return clock;
}
}  // namespace

LocalClock::TimePoint LocalClock::Now() {
    return Override() ? Override()() : std::chrono::system_clock::now();
}
void LocalClock::Set(std::function<TimePoint()> clock) { Override() = std::move(clock); }

}  // namespace platform
