#pragma once
// The colour type alone, for headers that only pass colours along; the arithmetic on it
// comes with platform/core/Math.h.
#include <glm/fwd.hpp>

namespace platform {

/// RGBA colour with components in [0, 1].
using Color = glm::vec4;

}  // namespace platform
