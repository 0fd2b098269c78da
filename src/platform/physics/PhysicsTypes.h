#pragma once

namespace platform {
class TypeRegistry;
/// Registers this folder's component and asset types.
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace platform
