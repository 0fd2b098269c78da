#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::core {
/// Registers this folder's component and asset types (called once per process).
void RegisterCoreTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::core
