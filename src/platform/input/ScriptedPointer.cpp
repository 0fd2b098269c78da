/*
 * Keeps a pointer's current state plus press and release flags, which Sample reports once and
 * clears.
 */
#include "platform/input/ScriptedPointer.h"

namespace platform {

void ScriptedPointer::Press(const glm::vec2& position) {
    m_position = position;
    if (m_held) return;  // already down: a second press without a release changes nothing
    m_held = true;
    m_pressedSinceSample = true;
}

void ScriptedPointer::MoveTo(const glm::vec2& position) { m_position = position; }

void ScriptedPointer::Release() {
    if (!m_held) return;
    m_held = false;
    m_releasedSinceSample = true;
}

PointerSample ScriptedPointer::Sample() {
    PointerSample s;
    s.down = m_pressedSinceSample;
    s.up = m_releasedSinceSample;
    // A press and release between two samples still reports down, held and up together, so a quick
    // tap is not lost.
    s.held = m_held || m_pressedSinceSample;
    s.position = m_position;
    m_pressedSinceSample = m_releasedSinceSample = false;
    return s;
}

}  // namespace platform
