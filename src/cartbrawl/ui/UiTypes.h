#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::ui {
/// Registers this folder's component and asset types (called once per process).
void RegisterUiTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::ui
