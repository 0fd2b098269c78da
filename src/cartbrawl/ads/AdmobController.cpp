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
template <class T, class Pred>
T* First(const std::vector<platform::Ref<T>>* list, Pred pred) {
    if (!list) return nullptr;
    for (const auto& ref : *list)
        if (T* unit = ref.Get(); unit && pred(*unit)) return unit;
    return nullptr;
}
template <class T>
const std::vector<platform::Ref<T>>* ListOf(std::vector<platform::Ref<T>> AdmobController::*member) {
    AdmobController* c = AdmobController::Instance();
    return c ? &(c->*member) : nullptr;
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
    copy.SetKeepAlive(true);
    s_Instance = copy.GetComponent<AdmobController>();
}

AdmobBanner* AdmobController::GetBanner() {
    return First(ListOf(&AdmobController::m_Banners), [](AdmobBanner& b) { return b.IsReady(); });
}
AdmobBanner* AdmobController::GetBanner(const std::string& alias) {
    return First(ListOf(&AdmobController::m_Banners), [&](AdmobBanner& b) { return b.Alias() == alias; });
}
AdmobBanner* AdmobController::GetBanner(const std::vector<std::string>& aliases) {
    for (const std::string& alias : aliases)
        if (AdmobBanner* b = First(ListOf(&AdmobController::m_Banners),
                                   [&](AdmobBanner& u) { return u.Alias() == alias && u.IsReady(); }))
            return b;
    return nullptr;
}

AdmobInterstitial* AdmobController::GetInterstitial() {
    return First(ListOf(&AdmobController::m_Interstitials), [](AdmobInterstitial& i) { return i.IsReady(); });
}
AdmobInterstitial* AdmobController::GetInterstitial(const std::string& alias) {
    return First(ListOf(&AdmobController::m_Interstitials), [&](AdmobInterstitial& i) { return i.Alias() == alias; });
}
AdmobInterstitial* AdmobController::GetInterstitial(const std::vector<std::string>& aliases) {
    for (const std::string& alias : aliases)
        // readiness is asked only of the units with that alias
        if (AdmobInterstitial* i = First(ListOf(&AdmobController::m_Interstitials),
                                         [&](AdmobInterstitial& u) { return u.Alias() == alias && u.IsReady(); }))
            return i;
    return nullptr;
}

AdmobRewardedVideo* AdmobController::GetRewardedVideo() {
    return First(ListOf(&AdmobController::m_RewardedVideos), [](AdmobRewardedVideo& r) { return r.IsReady(); });
}
AdmobRewardedVideo* AdmobController::GetRewardedVideo(const std::string& alias) {
    return First(ListOf(&AdmobController::m_RewardedVideos), [&](AdmobRewardedVideo& r) { return r.Alias() == alias; });
}
AdmobRewardedVideo* AdmobController::GetRewardedVideo(const std::vector<std::string>& aliases) {
    for (const std::string& alias : aliases)
        if (AdmobRewardedVideo* r = First(ListOf(&AdmobController::m_RewardedVideos),
                                          [&](AdmobRewardedVideo& u) { return u.Alias() == alias && u.IsReady(); }))
            return r;
    return nullptr;
}

}  // namespace com::zarvo::ads
