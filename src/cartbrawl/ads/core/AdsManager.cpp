/*
 * Decides whether an interstitial may be shown now, from the ad's own readiness and the time since
 * earlier ads closed. Initialize builds the single manager, which hooks the controller's ads at
 * once or as soon as the controller reports that it is initialised. From then on opening events
 * feed the counters, and closing events restart the clocks that IsInterstitialReady compares with
 * the intervals in AdsConfig. The controller is held by a bare pointer, so it must outlive the
 * manager.
 */
#include "cartbrawl/ads/core/AdsManager.h"

#include <chrono>
#include <fmt/format.h>

#include "cartbrawl/ads/core/AdsConfig.h"
#include "platform/core/Log.h"

namespace com::zarvo::ads {
namespace {
double SecondsSince(platform::LocalClock::TimePoint then) {
    return std::chrono::duration<double>(platform::LocalClock::Now() - then).count();
}
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdsManager::Initialize(IAdController& controller) {
    if (s_Instance) {
        platform::Log::Error("AdsManager is already Initialized");
        return;
    }
    // Set-up may run inside the constructor (a controller already initialised), so
    // OnInitialized is raised before Instance is set.
    std::unique_ptr<AdsManager> manager(new AdsManager(controller));
    s_Instance = std::move(manager);
}

void AdsManager::ResetForTests() {
    s_Instance.reset();
    OnInitialized.Clear();
}

AdsManager::AdsManager(IAdController& controller) : m_AdController(&controller) {
    // Both clocks start here although no ad has closed yet. With an initial interval of 120, the
    // first interstitial is therefore held back for 120 seconds even if it has loaded sooner.
    m_LastInterstitialShowTime = platform::LocalClock::Now();
    m_LastRewardedVideoShowTime = m_LastInterstitialShowTime;
    // A controller that is already initialised will not raise its event again, so the set-up has
    // to run directly in that case.
    if (controller.IsInitialized()) OnControllerInitialized();
    else controller.OnInitialized().Add(this, &AdsManager::OnControllerInitialized);
}

void AdsManager::OnControllerInitialized() {
    m_AdController->OnInitialized().Remove(this, &AdsManager::OnControllerInitialized);
    if (IInterstitial* interstitial = m_AdController->Interstitial()) {
        interstitial->OnAdOpening().Add(this, &AdsManager::HandleOpenInterstitial);
        interstitial->OnAdClosed().Add(this, &AdsManager::HandleCloseInterstitial);
    }
    if (IRewardedVideo* rewarded = m_AdController->RewardedVideo()) {
        rewarded->OnAdOpening().Add(this, &AdsManager::HandleOpenRewardedVideo);
        rewarded->OnAdClosed().Add(this, &AdsManager::HandleCloseRewardedVideo);
    }
    m_IsInitialized = true;
    if (!OnInitialized.Empty()) OnInitialized.Invoke();
}

// The count rises on opening but the clock restarts on closing, so time spent watching an ad does
// not use up the cooldown.
void AdsManager::HandleOpenInterstitial() { ++m_InterstitialShow; }
void AdsManager::HandleCloseInterstitial() { m_LastInterstitialShowTime = platform::LocalClock::Now(); }
void AdsManager::HandleOpenRewardedVideo() { ++m_RewardedVideosWatched; }
void AdsManager::HandleCloseRewardedVideo() { m_LastRewardedVideoShowTime = platform::LocalClock::Now(); }

bool AdsManager::IsInterstitialReady() {
    // Every step is worked out, so the log line tells all three answers.
    const AdsConfig* config = AdsConfig::Instance();
    IInterstitial* interstitial = m_AdController->Interstitial();
    const bool adReady = interstitial && interstitial->IsReady();
    // The fallbacks 20 and 120 equal the defaults in AdsConfig, so a missing asset behaves like an
    // unchanged one.
    const int interval = config ? config->InterstitialInterval() : 20;
    const int initial = config ? config->InterstitialInitialInterval() : 120;
    // With 120 and 20, a clock at 60 seconds still blocks the first interstitial (60 < 120) but
    // not a later one. A wait exactly as long as the threshold is over.
    const double threshold = m_InterstitialShow == 0 ? initial : interval;
    const bool onCooldown = SecondsSince(m_LastInterstitialShowTime) < threshold;
    // The rewarded video's clock is measured against the same threshold, so before the first
    // interstitial it is the long initial interval that counts here too.
    const bool onSharedCooldown = config && config->ShareCooldownWithRewardedVideo() &&
                                  SecondsSince(m_LastRewardedVideoShowTime) < threshold;
    const bool ready = adReady && !onCooldown && !onSharedCooldown;
    if (!ready)
        platform::Log::Info(fmt::format("[AdsManager] Interstitial is not ready: ad ready {}, on cooldown {}, on shared cooldown {}",
                                        Bool(adReady), Bool(onCooldown), Bool(onSharedCooldown)));
    return ready;
}

bool AdsManager::IsRewardedVideoReady() {
    IRewardedVideo* rewarded = m_AdController->RewardedVideo();
    return rewarded && rewarded->IsReady();
}

const std::vector<IAdPaidEvent*>& AdsManager::PaidAds() {
    // The optional tells "not built yet" from "built but empty", so a controller without such ads
    // is not searched again.
    if (!m_PaidAds) {
        std::vector<IAdPaidEvent*> list;
        // The cast gives null both for a kind the controller lacks and for an ad that does not
        // implement IAdPaidEvent; either is left out.
        if (auto* paid = dynamic_cast<IAdPaidEvent*>(m_AdController->Banner())) list.push_back(paid);
        if (auto* paid = dynamic_cast<IAdPaidEvent*>(m_AdController->Interstitial())) list.push_back(paid);
        if (auto* paid = dynamic_cast<IAdPaidEvent*>(m_AdController->RewardedVideo())) list.push_back(paid);
        m_PaidAds = std::move(list);
    }
    return *m_PaidAds;
}

}  // namespace com::zarvo::ads
