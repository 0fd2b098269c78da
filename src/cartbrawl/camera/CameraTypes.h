#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::camera {
/// Registers this folder's component and asset types (called once per process).
void RegisterCameraTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::camera
