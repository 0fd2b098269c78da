/*
 * Creates the one kept controller from a template and answers lookups in its three lists of ad
 * units. The getters come in the same three forms for each list and differ only in the test they
 * hand to the shared First: ready, alias, or alias and ready. Register hooks Create into the scene
 * manager; until Create has stored an instance the getters answer null, so callers must check the
 * result.
 */
#include "cartbrawl/ads/AdmobController.h"

#include "cartbrawl/ads/AdmobBanner.h"
#include "cartbrawl/ads/AdmobInterstitial.h"
#include "cartbrawl/ads/AdmobRewardedVideo.h"
#include "platform/data/ContentDir.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace com::zarvo::ads {
namespace {
// A pointer to one of the controller's list members. It names a list without needing a controller,
// so First can fetch the instance itself, and T is deduced from the member passed in.
template <class T>
using UnitList = std::vector<platform::Ref<T>> AdmobController::*;

/// The first unit of the controller's `list` that `pred` accepts (none without a controller).
template <class T, class Pred>
T* First(UnitList<T> list, Pred pred) {
    AdmobController* c = AdmobController::Instance();
    if (!c) return nullptr;
    // List order decides between several matches. A reference that leads to no unit is skipped
    // before `pred` runs, so the tests can take a plain reference.
    for (const auto& ref : c->*list)
        if (T* unit = ref.Get(); unit && pred(*unit)) return unit;
    return nullptr;
}
template <class T>
T* FirstReady(UnitList<T> list) {
    return First(list, [](T& u) { return u.IsReady(); });
}
template <class T>
T* FirstNamed(UnitList<T> list, const std::string& alias) {
    // When two units share an alias, the earlier one in the list is returned even if only the
    // later one is ready.
    return First(list, [&](T& u) { return u.Alias() == alias; });
}
/// Alias by alias; readiness is asked only of the units with that alias.
template <class T>
T* FirstReadyNamed(UnitList<T> list, const std::vector<std::string>& aliases) {
    // The order of `aliases` outranks the order of the list: with units a (not ready), b and c
    // (both ready), {"c", "b"} gives c, while {"a", "b"} passes over a and gives b.
    for (const std::string& alias : aliases)
        if (T* unit = First(list, [&](T& u) { return u.Alias() == alias && u.IsReady(); })) return unit;
    return nullptr;
}
}  // namespace

void AdmobController::Register(platform::TypeRegistry& registry) {
    registry.Component<AdmobController>("AdmobController")
        .Field("m_Banners", &AdmobController::m_Banners)
        .Field("m_Interstitials", &AdmobController::m_Interstitials)
        .Field("m_RewardedVideos", &AdmobController::m_RewardedVideos);
    platform::SceneManager::AddStaticCreator("AdmobController", &AdmobController::Create);
}

void AdmobController::Create() {
    // A world built in code (no content loaded) has no template to copy.
    if (platform::ContentDir().empty()) return;
    platform::Template* original = platform::Resources::Load<platform::Template>(c_ResourceName);
    if (!original) return;
    platform::SceneObject& copy = original->Instantiate(platform::World::Current());
    // The copy has to outlast the scene it was made in, because s_Instance refers to a component
    // on it and the getters go on using that in later scenes.
    copy.SetKeepAlive(true);
    s_Instance = copy.GetComponent<AdmobController>();
}

AdmobBanner* AdmobController::GetBanner() { return FirstReady(&AdmobController::m_Banners); }
AdmobBanner* AdmobController::GetBanner(const std::string& alias) { return FirstNamed(&AdmobController::m_Banners, alias); }
AdmobBanner* AdmobController::GetBanner(const std::vector<std::string>& aliases) {
    return FirstReadyNamed(&AdmobController::m_Banners, aliases);
}

AdmobInterstitial* AdmobController::GetInterstitial() { return FirstReady(&AdmobController::m_Interstitials); }
AdmobInterstitial* AdmobController::GetInterstitial(const std::string& alias) {
    return FirstNamed(&AdmobController::m_Interstitials, alias);
}
AdmobInterstitial* AdmobController::GetInterstitial(const std::vector<std::string>& aliases) {
    return FirstReadyNamed(&AdmobController::m_Interstitials, aliases);
}

AdmobRewardedVideo* AdmobController::GetRewardedVideo() { return FirstReady(&AdmobController::m_RewardedVideos); }
AdmobRewardedVideo* AdmobController::GetRewardedVideo(const std::string& alias) {
    return FirstNamed(&AdmobController::m_RewardedVideos, alias);
}
AdmobRewardedVideo* AdmobController::GetRewardedVideo(const std::vector<std::string>& aliases) {
    return FirstReadyNamed(&AdmobController::m_RewardedVideos, aliases);
}

}  // namespace com::zarvo::ads
