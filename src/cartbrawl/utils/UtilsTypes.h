#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::utils {
/// Registers this folder's component and asset types (called once per process).
void RegisterUtilsTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::utils
