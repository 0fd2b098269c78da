#include "cartbrawl/ads/AdmobBanner.h"

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobDefaultAds.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/AdNetwork.h"

namespace com::zarvo::ads {

void AdmobBanner::Register(platform::TypeRegistry& registry) {
    using P = AdPosition;
    registry.Component<AdmobBanner>("AdmobBanner")
        .Field("m_Alias", &AdmobBanner::m_Alias)
        .Field("m_AdUnitId", &AdmobBanner::m_AdUnitId)
        .Enum("m_BannerPosition", &AdmobBanner::m_BannerPosition,
              {{"Top", P::Top},
               {"Bottom", P::Bottom},
               {"TopLeft", P::TopLeft},
               {"TopRight", P::TopRight},
               {"BottomLeft", P::BottomLeft},
               {"BottomRight", P::BottomRight},
               {"Center", P::Center}})
        .Enum("m_InitialState", &AdmobBanner::m_InitialState, {{"Visible", State::Visible}, {"Hidden", State::Hidden}})
        .Field("m_TimeToTryAgain", &AdmobBanner::m_TimeToTryAgain)
        .Field("m_IsShowing", &AdmobBanner::m_IsShowing)
        .Property("IsReady", &AdmobBanner::IsReady)
        .Property("IsShowing", &AdmobBanner::IsShowing)
        .Method("Show", &AdmobBanner::Show)
        .Method("Hide", &AdmobBanner::Hide);
}

void AdmobBanner::Start() { StartSequence(StartRoutine()); }

platform::Sequence AdmobBanner::StartRoutine() {
    while (!AdmobInitializer::IsInitialized()) co_await platform::NextFrame{};
    Request();
}

platform::Sequence AdmobBanner::RetryRoutine() {
    co_await platform::WaitSeconds{m_TimeToTryAgain};
    Request();
}

void AdmobBanner::Request() {
    const AdmobConfig* config = AdmobConfig::Instance();
    const std::string adUnitId = config && config->UseTestAds() ? AdmobDefaultAds::Banner() : m_AdUnitId.Android();
    DestroyView();
    m_BannerView = platform::AdNetwork::Current().CreateBannerView(adUnitId, platform::AdSize::Banner(), m_BannerPosition);
    VisibleState = m_InitialState;
    m_BannerView->LoadAd(platform::AdRequest{});
    m_BannerView->OnBannerAdLoaded.Add(this, &AdmobBanner::HandleOnAdLoaded);
    m_BannerView->OnBannerAdLoadFailed.Add(this, &AdmobBanner::HandleOnAdFailedToLoad);
}

void AdmobBanner::HandleOnAdLoaded() {
    IsLoaded = true;
    m_BannerView->OnBannerAdLoaded.Remove(this, &AdmobBanner::HandleOnAdLoaded);
    m_BannerView->OnBannerAdLoadFailed.Remove(this, &AdmobBanner::HandleOnAdFailedToLoad);
    ChangeState(VisibleState);
}

void AdmobBanner::HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs*) {
    IsLoaded = false;
    m_BannerView->OnBannerAdLoaded.Remove(this, &AdmobBanner::HandleOnAdLoaded);
    m_BannerView->OnBannerAdLoadFailed.Remove(this, &AdmobBanner::HandleOnAdFailedToLoad);
    StartSequence(RetryRoutine());
}

void AdmobBanner::ChangeState(State state) {
    VisibleState = state;
    platform::Log::Info(std::string("[AdmobBanner] Change State: ") + (state == State::Visible ? "Visible" : "Hidden"));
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
    m_BannerView->OnBannerAdLoaded.Remove(this, &AdmobBanner::HandleOnAdLoaded);
    m_BannerView->OnBannerAdLoadFailed.Remove(this, &AdmobBanner::HandleOnAdFailedToLoad);
    m_BannerView->Destroy();
    m_BannerView.reset();
}

void AdmobBanner::OnDestroy() { DestroyView(); }

}  // namespace com::zarvo::ads
