/*
 * Applies the authored visibility to the ads manager's banner at Start, and again whenever
 * ChangeState is called.
 */
#include "cartbrawl/ads/core/BannerBehaviour.h"

#include "cartbrawl/ads/core/AdsManager.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {
inline namespace zarvoads {

void BannerBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<BannerBehaviour>("ZarvoAds.BannerBehaviour")
        .Field("m_Visible", &BannerBehaviour::m_Visible)
        .Method("ChangeState", &BannerBehaviour::ChangeState);
}

void BannerBehaviour::Start() { ChangeState(m_Visible); }

void BannerBehaviour::ChangeState(bool visible) {
    // The manager is looked up on each call and a request is not remembered, so one made before
    // AdsManager::Initialize has to be repeated.
    AdsManager* manager = AdsManager::Instance();
    IBanner* banner = manager ? manager->Banner() : nullptr;
    if (!banner) return;
    if (visible) banner->Show();
    else banner->Hide();
}

}  // namespace zarvoads
}  // namespace com::zarvo::ads
