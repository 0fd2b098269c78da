#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {
/// Registers this folder's component and asset types (called once per process).
void RegisterProductTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::product
