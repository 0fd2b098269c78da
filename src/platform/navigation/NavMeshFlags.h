#pragma once

namespace platform {

/// Polygon flags of the baked mesh: queries only walk polygons carrying `kNavFlagWalk`.
inline constexpr unsigned short kNavFlagWalk = 0x01;

}  // namespace platform
