/*
 * Feeds the platform's local clock a time that advances by frame lengths.
 */
#include "app/FrameClock.h"

#include "platform/core/LocalClock.h"

namespace app {

FrameClock::FrameClock(std::chrono::system_clock::time_point start) : m_now(start) {
    // The function captures this, so the destructor has to unset it.
    platform::LocalClock::Set([this] { return m_now; });
}

FrameClock::~FrameClock() { platform::LocalClock::Set({}); }

void FrameClock::BeginFrame(float realDt) {
    m_now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(realDt));
}

}  // namespace app
