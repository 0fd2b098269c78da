/*
 * Plays a queue of finger stages through the scripted pointer. Press, Move, Slide and Release only
 * append a stage and return the task for chaining. BeforeFrame then applies the current stage and
 * AfterFrame decides whether it is over, so the two must be called in turn for each frame.
 */
#include "app/DriverGestureTask.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/input/ScriptedPointer.h"

namespace app {

DriverGestureTask::DriverGestureTask(platform::ScriptedPointer& pointer, DriverStatus status)
    : m_pointer(pointer), m_status(std::move(status)) {}

DriverGestureTask& DriverGestureTask::Press(const glm::vec2& at) {
    m_stages.push_back({Kind::Press, at, at, 0.0});
    return *this;
}
DriverGestureTask& DriverGestureTask::Move(const glm::vec2& to) {
    m_stages.push_back({Kind::Move, to, to, 0.0});
    return *this;
}
DriverGestureTask& DriverGestureTask::Release() {
    m_stages.push_back({Kind::Release, {}, {}, 0.0});
    return *this;
}
DriverGestureTask& DriverGestureTask::Slide(const glm::vec2& from, const glm::vec2& to, double seconds) {
    m_stages.push_back({Kind::Slide, from, to, seconds});
    return *this;
}

void DriverGestureTask::BeforeFrame(float dt) {
    if (Done()) return;
    const Stage& s = m_stages[m_next];
    switch (s.kind) {
        case Kind::Press: m_pointer.Press(s.to); break;
        case Kind::Move: m_pointer.MoveTo(s.to); break;
        case Kind::Release: m_pointer.Release(); break;
        case Kind::Slide: {
            m_elapsed += dt;
            // 0.1 s into a 0.5 s slide gives t = 0.2. The cap keeps a long frame from
            // overshooting, and a slide of no length goes straight to its end.
            const double t = s.seconds > 0.0 ? std::min(1.0, m_elapsed / s.seconds) : 1.0;
            m_pointer.MoveTo(s.from + (s.to - s.from) * static_cast<float>(t));
            break;
        }
    }
}

void DriverGestureTask::AfterFrame(const DriverFrame&) {
    if (Done()) return;
    const Stage& s = m_stages[m_next];
    // The tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (s.kind == Kind::Slide && m_elapsed < s.seconds - 1e-6) return;
    ++m_next;
    m_elapsed = 0.0;
}

}  // namespace app
