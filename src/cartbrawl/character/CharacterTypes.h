#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {
/// Registers this folder's component and asset types (called once per process).
void RegisterCharacterTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::character
