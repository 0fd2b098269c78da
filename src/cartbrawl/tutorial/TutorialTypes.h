#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::tutorial {
/// Registers this folder's component and asset types (called once per process).
void RegisterTutorialTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::tutorial
