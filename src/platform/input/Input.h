#pragma once
#include <glm/glm.hpp>

namespace platform {

/// The primary pointer (a finger, or the left mouse button) as sampled at the start of
/// this frame's update phase. Positions are in screen pixels, origin bottom-left, y up.
class Input {
public:
    /// Went down this frame.
    static bool GetPointerDown() { return s_down; }
    /// Held this frame (also true in the frame it went down).
    static bool GetPointer() { return s_held; }
    /// Came up this frame.
    static bool GetPointerUp() { return s_up; }
    static glm::vec2 PointerPosition() { return s_position; }

    /// Button 0 is the primary pointer; other buttons never press.
    static bool GetMouseButtonDown(int button) { return button == 0 && s_down; }
    static bool GetMouseButton(int button) { return button == 0 && s_held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && s_up; }
    static glm::vec3 MousePosition() { return {s_position, 0.0f}; }

    /// Sets the frame's state (the input system; tests that need no source).
    static void SetState(bool down, bool held, bool up, const glm::vec2& position);
    static void Reset() { SetState(false, false, false, {0.0f, 0.0f}); }

private:
    static inline bool s_down = false;
    static inline bool s_held = false;
    static inline bool s_up = false;
    static inline glm::vec2 s_position{0.0f};
};

}  // namespace platform
