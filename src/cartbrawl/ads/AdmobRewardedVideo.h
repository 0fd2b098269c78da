#pragma once
#include <memory>
#include <string>

#include "cartbrawl/ads/AdmobUnit.h"
#include "platform/core/Event.h"
#include "platform/core/LocalClock.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/services/FullScreenAd.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// The authored event raised when a rewarded video's reward is granted.
using RewardedVideoEvent = platform::AuthoredEvent<>;

/// Owns one rewarded video of the ad network (one ad object, loaded again after each
/// show). The reward is granted on the first frame after the close on which the network
/// has reported it, or within half a second of game time of that frame; later, never.
class AdmobRewardedVideo : public AdmobUnit {
public:
    static constexpr const char* c_NotInitialized =
        "Admob is not initialized. Please add AdmobInitializer to scene before calling AdmobRewardedVideo.Request()";
    /// How long after the application came back a close may still be reported before the
    /// unit calls the video lost.
    static constexpr float c_CloseGraceSeconds = 1.0f;
    static void Register(platform::TypeRegistry& registry);

    /// The ad object exists and has loaded.
    bool IsReady() const;
    void Show();
    bool HoldsAd() const { return static_cast<bool>(_rewardBasedVideo); }
    bool IsPlaying() const { return m_IsPlaying; }
    /// One value for every rewarded unit: a unit's start, then the last close.
    static platform::LocalClock::TimePoint LastTimeShow() { return s_LastTimeShow; }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    RewardedVideoEvent m_OnRewarded;

    /// Run at each opening, each close, and when a reward is granted (never emptied here).
    platform::Event<> OnAdOpening;
    platform::Event<> OnAdClosed;
    platform::Event<> OnAdRewarded;

protected:
    LoadedEvent* AdLoaded() const override { return _rewardBasedVideo ? &_rewardBasedVideo->OnAdLoaded : nullptr; }
    FailedToLoadEvent* AdFailedToLoad() const override {
        return _rewardBasedVideo ? &_rewardBasedVideo->OnAdFailedToLoad : nullptr;
    }
    void Request() override;
    void HandleOnAdLoaded() override;
    void HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) override;

private:
    platform::Sequence RewardRoutine();
    platform::Sequence LostCloseWatch();
    void Unsubscribe();
    void HandleOnAdOpening();
    void HandleOnAdClosed();
    void HandleUserEarnedReward();
    void GrantReward();

    static inline platform::LocalClock::TimePoint s_LastTimeShow;

    std::unique_ptr<platform::RewardedAd> _rewardBasedVideo;
    bool m_IsPlaying = false;
    bool CanGiveReward = false;
};

}  // namespace com::zarvo::ads
