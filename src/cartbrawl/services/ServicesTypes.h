#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::services {
/// Registers this folder's component and asset types (called once per process).
void RegisterServicesTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::services
