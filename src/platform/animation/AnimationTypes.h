#pragma once

namespace platform {
class TypeRegistry;
/// Registers this folder's component and asset types.
void RegisterAnimationTypes(TypeRegistry& registry);
}  // namespace platform
