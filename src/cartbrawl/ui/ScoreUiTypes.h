#pragma once

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::ui {
/// Registers the score display types (the counter and its rows).
void RegisterScoreUiTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::cartbrawl::ui
