#pragma once

namespace platform {

/// Where a banner sits on the screen; the numbers are the ad network's.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

/// A banner's size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    /// The network's standard banner.
    static AdSize Banner() { return {320, 50}; }
};

}  // namespace platform
