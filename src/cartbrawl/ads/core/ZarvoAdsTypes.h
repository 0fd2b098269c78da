#pragma once
namespace platform {
class TypeRegistry;
}
namespace com::zarvo::ads {
/// Registers the ads-core library's asset and components.
void RegisterZarvoAdsTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::ads
