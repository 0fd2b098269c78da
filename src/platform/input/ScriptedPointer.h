#pragma once
#include "platform/input/PointerSource.h"

namespace platform {

/// A pointer driven by calls (tests, the autoplay bot, or a window that forwards its events).
/// Calls between two samples add up: a press and a release before the same sample give a
/// frame in which the pointer went down, is held and came up.
class ScriptedPointer : public PointerSource {
public:
    void Press(const glm::vec2& position);
    void MoveTo(const glm::vec2& position);
    void Release();
    bool IsHeld() const { return m_held; }
    const glm::vec2& Position() const { return m_position; }

    PointerSample Sample() override;

private:
    bool m_held = false;
    bool m_pressedSinceSample = false;
    bool m_releasedSinceSample = false;
    glm::vec2 m_position{0.0f};
};

}  // namespace platform
