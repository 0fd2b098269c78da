/*
 * Takes one interstitial unit round a loop: request an ad, wait for the answer, show it, discard
 * it, request the next. `Request` makes a fresh ad object each time and starts `LoadWatcher`,
 * which polls flags set by the load handlers and turns a failure into a retry. `Show` goes ahead
 * only when `IsReady` agrees, and the close handler runs the queued callbacks before it replaces
 * the ad. The cooldown clock is static, so a start or close of one unit holds back the others too.
 */
#include "cartbrawl/ads/AdmobInterstitial.h"

#include <chrono>
#include <fmt/format.h>

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobDefaultAds.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "cartbrawl/ads/AdmobRewardedVideo.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/AdNetwork.h"

namespace com::zarvo::ads {
namespace {
double SecondsSince(platform::LocalClock::TimePoint then) {
    return std::chrono::duration<double>(platform::LocalClock::Now() - then).count();
}
}  // namespace

void AdmobInterstitial::Register(platform::TypeRegistry& registry) {
    // `Show` is overloaded, so the cast is needed to pick the form without arguments.
    registry.Component<AdmobInterstitial>("AdmobInterstitial")
        .Base<AdmobUnit>()
        .Property("HoldsAd", &AdmobInterstitial::HoldsAd)
        .Method("Show", static_cast<void (AdmobInterstitial::*)()>(&AdmobInterstitial::Show));
}

void AdmobInterstitial::Start() {
    // Counts as a show, so the first ad waits a full interval as well: with an interval of 20, an
    // ad loaded after 3 seconds is not ready until 20 have passed.
    s_LastTimeShow = platform::LocalClock::Now();
    platform::Log::Info(fmt::format("[AdmobInterstitial] Is Admob Initialized? {}", AdmobInitializer::IsInitialized() ? "True" : "False"));
    StartSequence(RequestWhenInitialized());
}

void AdmobInterstitial::Request() {
    // The previous object (failed or shown) goes, and its handlers with it.
    if (_interstitial) {
        // Must come before the reset, because `Unsubscribe` dereferences the ad.
        Unsubscribe();
        _interstitial.reset();
    }
    platform::Log::Info("[AdmobInterstitial] Request()");
    if (!AdmobInitializer::IsInitialized()) {
        platform::Log::Error(c_NotInitialized);
        // The retry ends in `Request` again, so this repeats every `m_TimeToTryAgain` seconds
        // until the network is initialised.
        StartSequence(RetryRoutine());
        return;
    }
    std::string adUnitId = m_AdUnitId.Android();
    const AdmobConfig* config = AdmobConfig::Instance();
    if (config && config->UseTestAds()) {
        platform::Log::Info("[AdmobInterstitial] Using Test Ads");
        adUnitId = AdmobDefaultAds::Interstitial();
    }
    _interstitial = platform::AdNetwork::Current().CreateInterstitialAd(adUnitId);
    // Cleared for the new load, or the watcher would take the previous answer for this one.
    // `HasFailedToLoad` may stay as it was, since both answers write it before the watcher reads
    // it.
    HasFinishedLoading = false;
    _interstitial->LoadAd(platform::AdRequest{});
    ListenForLoad();
    StartSequence(LoadWatcher());
}

// Looks once a second, so with the default delay of 5 a failed load is requested again roughly 5
// to 6 seconds after its answer.
platform::Sequence AdmobInterstitial::LoadWatcher() {
    while (!HasFinishedLoading) co_await platform::WaitSeconds{1.0f};
    if (HasFailedToLoad) co_await RetryRoutine();
}

// Needs a held ad. It also runs for ads that were never shown, to which `Show` added no handlers.
void AdmobInterstitial::Unsubscribe() {
    StopListeningForLoad();
    _interstitial->OnAdOpening.Remove(this, &AdmobInterstitial::HandleOnAdOpening);
    _interstitial->OnAdClosed.Remove(this, &AdmobInterstitial::HandleOnAdClosed);
}

void AdmobInterstitial::HandleOnAdLoaded() {
    HasFinishedLoading = true;
    HasFailedToLoad = false;
    platform::Log::Info("[AdmobInterstitial] Ad successfully loaded");
}

void AdmobInterstitial::HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) {
    HasFinishedLoading = true;
    HasFailedToLoad = true;
    const std::string reason = !args ? "args in null" : !args->loadAdError ? "LoadAdError is null" : args->loadAdError->message;
    platform::Log::Info("[AdmobInterstitial] Ad failed to load: " + reason);
}

bool AdmobInterstitial::IsReady() {
    const AdmobConfig* config = AdmobConfig::Instance();
    // Without a config asset the interval is 20 seconds and the rewarded video's cooldown is not
    // shared.
    const int interval = config ? config->InterstitialInterval() : 20;
    const bool loaded = _interstitial && _interstitial->IsLoaded();
    const double elapsed = SecondsSince(s_LastTimeShow);
    const bool onCooldown = elapsed < interval;
    const double sinceRewarded = SecondsSince(AdmobRewardedVideo::LastTimeShow());
    // Uses the same interval, counted from the rewarded video's clock. With sharing on and an
    // interval of 20, a last interstitial 30 seconds ago passes, but a rewarded video closed 5
    // seconds ago still blocks.
    const bool onSharedCooldown = config && config->ShareCooldownWithRewardedVideo() && sinceRewarded < interval;
    if (!_interstitial) {
        platform::Log::Info("[AdmobInterstitial] Interstitial is null");
    } else if (!loaded) {
        platform::Log::Info("[AdmobInterstitial] Interstitial is not loaded");
    } else {
        if (onCooldown) platform::Log::Info(fmt::format("[AdmobInterstitial] Interstitial is on cooldown ({}/{})", elapsed, interval));
        if (onSharedCooldown)
            platform::Log::Info(fmt::format("[AdmobInterstitial] Interstitial is on cooldown with Rewarded Video ({}/{})", sinceRewarded, interval));
    }
    return loaded && !onCooldown && !onSharedCooldown;
}

void AdmobInterstitial::Show(std::function<void()> onClose) {
    // An empty function is not queued, because calling it at the close would throw.
    if (onClose) _onAdClosed.push_back(std::move(onClose));
    Show();
}

void AdmobInterstitial::Show() {
    if (!AdmobInitializer::IsInitialized()) {
        platform::Log::Error(c_NotInitialized);
        // Only asks for an ad later; the refused show is not repeated.
        StartSequence(RetryRoutine());
        return;
    }
    if (!IsReady()) {
        platform::Log::Error("Ad not ready yet. Please call AdmobInterstitial.IsReady before calling Show() method.");
        return;
    }
    platform::Log::Info("[AdmobInterstitial] Show()");
    // Added before the ad is shown, so that an opening or close reported during the call is heard.
    _interstitial->OnAdClosed.Add(this, &AdmobInterstitial::HandleOnAdClosed);
    _interstitial->OnAdOpening.Add(this, &AdmobInterstitial::HandleOnAdOpening);
    _interstitial->Show();
}

void AdmobInterstitial::HandleOnAdOpening() {
    if (_interstitial) _interstitial->OnAdOpening.Remove(this, &AdmobInterstitial::HandleOnAdOpening);
}

void AdmobInterstitial::HandleOnAdClosed() {
    // Taken out before running: a callback that shows again adds to a fresh list.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_onAdClosed);
    for (auto& callback : callbacks) callback();
    if (_interstitial) {
        Unsubscribe();
        _interstitial->Destroy();
        _interstitial.reset();
    }
    Request();
    // The cooldown runs from the close, so time the ad spent on screen does not count towards it.
    s_LastTimeShow = platform::LocalClock::Now();
}

void AdmobInterstitial::OnDestroy() {
    if (!_interstitial) return;
    Unsubscribe();
    _interstitial->Destroy();
    _interstitial.reset();
}

}  // namespace com::zarvo::ads
