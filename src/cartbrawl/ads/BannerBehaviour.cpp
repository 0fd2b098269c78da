/*
 * Passes the authored state to the controller's banner at scene start, or a caller's state at any
 * later time.
 */
#include "cartbrawl/ads/BannerBehaviour.h"

#include "cartbrawl/ads/AdmobController.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void BannerBehaviour::Register(platform::TypeRegistry& registry) {
    using S = AdmobBanner::State;
    registry.Component<BannerBehaviour>("BannerBehaviour")
        .Enum("m_NewState", &BannerBehaviour::m_NewState, {{"Visible", S::Visible}, {"Hidden", S::Hidden}});
}

void BannerBehaviour::Start() { ChangeState(m_NewState); }

void BannerBehaviour::ChangeState(AdmobBanner::State state) {
    // With no banner the state is dropped, not kept for one that loads later.
    if (AdmobBanner* banner = AdmobController::GetBanner()) banner->ChangeState(state);
}

}  // namespace com::zarvo::ads
