/*
 * Drives one banner from request to screen. Start waits for the network through an inherited
 * sequence, Request builds a fresh view and starts its load, and the answer arrives in one of two
 * handlers: success applies the wanted state, failure starts the retry sequence. The wanted state
 * is kept apart from m_IsShowing, so a ChangeState call made while a load is pending takes effect
 * once the load succeeds.
 */
#include "cartbrawl/ads/AdmobBanner.h"

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobDefaultAds.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/AdNetwork.h"

namespace com::zarvo::ads {

void AdmobBanner::Register(platform::TypeRegistry& registry) {
    using P = AdPosition;
    registry.Component<AdmobBanner>("AdmobBanner")
        .Base<AdmobUnit>()
        .Enum("m_BannerPosition", &AdmobBanner::m_BannerPosition,
              {{"Top", P::Top},
               {"Bottom", P::Bottom},
               {"TopLeft", P::TopLeft},
               {"TopRight", P::TopRight},
               {"BottomLeft", P::BottomLeft},
               {"BottomRight", P::BottomRight},
               {"Center", P::Center}})
        .Enum("m_InitialState", &AdmobBanner::m_InitialState, {{"Visible", State::Visible}, {"Hidden", State::Hidden}})
        .Field("m_IsShowing", &AdmobBanner::m_IsShowing)
        .Property("IsReady", &AdmobBanner::IsReady)
        .Property("IsShowing", &AdmobBanner::IsShowing)
        .Method("Show", &AdmobBanner::Show)
        .Method("Hide", &AdmobBanner::Hide);
}

void AdmobBanner::Start() { StartSequence(RequestWhenInitialized()); }

void AdmobBanner::Request() {
    const AdmobConfig* config = AdmobConfig::Instance();
    const std::string adUnitId = config && config->UseTestAds() ? AdmobDefaultAds::Banner() : m_AdUnitId.Android();
    // The old view goes first, so a retry replaces the banner instead of adding a second one.
    DestroyView();
    m_BannerView = platform::AdNetwork::Current().CreateBannerView(adUnitId, platform::AdSize::Banner(), m_BannerPosition);
    VisibleState = m_InitialState;
    m_BannerView->LoadAd(platform::AdRequest{});
    ListenForLoad();
}

void AdmobBanner::HandleOnAdLoaded() {
    // Must be set before ChangeState, which returns early while the flag is false.
    IsLoaded = true;
    ChangeState(VisibleState);
}

void AdmobBanner::HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs*) {
    IsLoaded = false;
    StartSequence(RetryRoutine());
}

void AdmobBanner::ChangeState(State state) {
    VisibleState = state;
    platform::Log::Info(std::string("[AdmobBanner] Change State: ") + (state == State::Visible ? "Visible" : "Hidden"));
    // ChangeState(Hidden) during a load stops here with the wish stored; HandleOnAdLoaded later
    // calls in again with Hidden and reaches Hide.
    if (!IsLoaded) return;
    if (state == State::Visible) Show();
    else Hide();
}

void AdmobBanner::Show() {
    if (m_BannerView) m_BannerView->Show();
    m_IsShowing = true;
}

void AdmobBanner::Hide() {
    if (m_BannerView) m_BannerView->Hide();
    m_IsShowing = false;
}

void AdmobBanner::DestroyView() {
    if (!m_BannerView) return;
    // The listeners sit on the view's own events, which AdLoaded and AdFailedToLoad reach through
    // m_BannerView, so they have to come off before the pointer is reset; after that both answer
    // null.
    StopListeningForLoad();
    m_BannerView->Destroy();
    m_BannerView.reset();
}

void AdmobBanner::OnDestroy() { DestroyView(); }

}  // namespace com::zarvo::ads
