/*
 * Stores one frame's pointer state in statics shared by all readers.
 */
#include "platform/input/Input.h"

namespace platform {

void Input::SetState(bool down, bool held, bool up, const glm::vec2& position) {
    s_down = down;
    s_held = held;
    s_up = up;
    s_position = position;
}

}  // namespace platform
