#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "cartbrawl/ads/core/IAdController.h"
#include "cartbrawl/ads/core/IAdPaidEvent.h"
#include "platform/core/Event.h"
#include "platform/core/LocalClock.h"

namespace com::zarvo::ads {

/// Wraps one ad controller: counts the interstitials and rewarded videos that open,
/// remembers when each kind last closed (on the device's local clock), and answers whether
/// an interstitial may be shown now. A host hands it its controller once, through
/// `Initialize`; it is never replaced. Counters live in memory only.
class AdsManager {
public:
    /// Raised when the manager has finished its set-up.
    static inline platform::Event<> OnInitialized;

    /// Creates the manager over `controller` (kept, not owned). A second call logs an error
    /// and keeps the first manager.
    static void Initialize(IAdController& controller);
    /// The one manager; null until `Initialize`.
    static AdsManager* Instance() { return s_Instance.get(); }

    bool IsInitialized() const { return m_IsInitialized; }
    int InterstitialShow() const { return m_InterstitialShow; }
    int RewardedVideosWatched() const { return m_RewardedVideosWatched; }

    bool IsInterstitialReady();
    bool IsRewardedVideoReady();
    /// Built on the first read from the banner, the interstitial and the rewarded video that
    /// report what they earned; the same list afterwards.
    const std::vector<IAdPaidEvent*>& PaidAds();

    IBanner* Banner() const { return m_AdController->Banner(); }
    IInterstitial* Interstitial() const { return m_AdController->Interstitial(); }
    IRewardedVideo* RewardedVideo() const { return m_AdController->RewardedVideo(); }

    /// Forgets the manager and the static event's listeners (each test starts a process
    /// of its own in effect).
    static void ResetForTests();

private:
    explicit AdsManager(IAdController& controller);
    void OnControllerInitialized();
    void HandleOpenInterstitial();
    void HandleCloseInterstitial();
    void HandleOpenRewardedVideo();
    void HandleCloseRewardedVideo();

    static inline std::unique_ptr<AdsManager> s_Instance;

    bool m_IsInitialized = false;
    IAdController* m_AdController;
    int m_InterstitialShow = 0;
    platform::LocalClock::TimePoint m_LastInterstitialShowTime;
    int m_RewardedVideosWatched = 0;
    platform::LocalClock::TimePoint m_LastRewardedVideoShowTime;
    std::optional<std::vector<IAdPaidEvent*>> m_PaidAds;
};

}  // namespace com::zarvo::ads
