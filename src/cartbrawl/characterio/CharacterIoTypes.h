#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::characterio {
/// Registers this folder's component and asset types (called once per process).
void RegisterCharacterIoTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::characterio
