#pragma once

namespace platform {

/// The size of the screen (the window, or the phone's display) in pixels. Headless runs
/// keep the portrait default; the window sets the real size, tests may set their own.
class Screen {
public:
    static constexpr int c_DefaultWidth = 540;
    static constexpr int c_DefaultHeight = 960;

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    /// Sizes below one pixel become one pixel.
    static void SetSize(int width, int height);
    static void ResetSize() { SetSize(c_DefaultWidth, c_DefaultHeight); }

private:
    static inline int s_width = c_DefaultWidth;
    static inline int s_height = c_DefaultHeight;
};

}  // namespace platform
