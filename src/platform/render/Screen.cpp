/*
 * Keeps both sizes at least one, since `Camera` divides by them.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace platform {

void Screen::SetSize(int width, int height) {
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

}  // namespace platform
