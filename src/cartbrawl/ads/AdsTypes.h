#pragma once

namespace platform {
class Engine;
class TypeRegistry;
}

namespace com::zarvo::ads {
/// Registers this folder's component and asset types (called once per process).
void RegisterAdsTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::ads
