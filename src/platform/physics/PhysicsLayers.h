#pragma once
// Internal to the physics .cpp files: physics layers as Bullet's filter groups and masks.
#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace platform {

inline int LayerOf(const SceneObject& o) { return std::clamp(o.Layer(), 0, 31); }
inline int GroupOf(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
/// The layers that `layer` collides with, from the project's collision matrix.
int MaskOf(int layer);

}  // namespace platform
