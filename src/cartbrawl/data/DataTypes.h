#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::data {
/// Registers this folder's component and asset types (called once per process).
void RegisterDataTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::data
