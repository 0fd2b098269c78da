#pragma once
namespace platform {
class TypeRegistry;
}
namespace com::zarvo::ads {
/// Registers the game's ad layer (and the ads-core asset it shares the content with) and
/// the controller's static creator.
void RegisterAdsTypes(platform::TypeRegistry& registry);
}  // namespace com::zarvo::ads
