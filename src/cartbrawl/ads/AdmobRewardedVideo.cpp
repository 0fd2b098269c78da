/*
 * Keeps one rewarded ad object for the life of the unit and loads it again after each close or
 * failed load. `Show` starts `RewardRoutine`, which waits for `m_IsPlaying` to fall and then for
 * `CanGiveReward` to rise. The close and reward handlers set those flags, so the network may
 * report the two in either order. Coming back to the application during a video starts a separate
 * watch that logs a close that never arrives.
 */
#include "cartbrawl/ads/AdmobRewardedVideo.h"

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobDefaultAds.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/AdNetwork.h"

namespace com::zarvo::ads {

void AdmobRewardedVideo::Register(platform::TypeRegistry& registry) {
    registry.Component<AdmobRewardedVideo>("AdmobRewardedVideo")
        .Base<AdmobUnit>()
        .Field("m_OnRewarded", &AdmobRewardedVideo::m_OnRewarded)
        .Property("IsReady", &AdmobRewardedVideo::IsReady)
        .Property("IsPlaying", &AdmobRewardedVideo::IsPlaying)
        .Method("Show", &AdmobRewardedVideo::Show);
}

bool AdmobRewardedVideo::IsReady() const { return _rewardBasedVideo && _rewardBasedVideo->IsLoaded(); }

void AdmobRewardedVideo::Start() {
    s_LastTimeShow = platform::LocalClock::Now();
    const AdmobConfig* config = AdmobConfig::Instance();
    // The id is settled once here, because the ad object made with it serves every later load.
    const std::string adUnitId = config && config->UseTestAds() ? AdmobDefaultAds::RewardedVideo() : m_AdUnitId.Android();
    if (!_rewardBasedVideo) _rewardBasedVideo = platform::AdNetwork::Current().CreateRewardedAd(adUnitId);
    StartSequence(RequestWhenInitialized());
}

void AdmobRewardedVideo::Request() {
    if (!AdmobInitializer::IsInitialized()) {
        platform::Log::Error(c_NotInitialized);
        return;
    }
    // Relies on `Start` having created the ad object before it began the sequence that leads here.
    _rewardBasedVideo->LoadAd(platform::AdRequest{});
    ListenForLoad();
}

void AdmobRewardedVideo::HandleOnAdLoaded() {
    platform::Log::Info("Rewarded Video Ad Loaded");
}

void AdmobRewardedVideo::HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) {
    const std::string error = args && args->loadAdError ? args->loadAdError->ToString() : "null";
    platform::Log::Info("Rewarded Video Failed To Load " + error);
    // The retry loads the same ad object again after `m_TimeToTryAgain` seconds.
    StartSequence(RetryRoutine());
}

void AdmobRewardedVideo::Show() {
    if (!AdmobInitializer::IsInitialized()) {
        platform::Log::Error(c_NotInitialized);
        return;
    }
    if (!IsReady()) {
        platform::Log::Error("Ad not ready yet. Please call AdmobRewardedVideo.IsLoaded before calling Show() method.");
        return;
    }
    // Both flags are set before `RewardRoutine` starts: it would otherwise take the video as
    // already closed, or grant a reward left over from an earlier show.
    m_IsPlaying = true;
    CanGiveReward = false;
    // One copy of each: a reward that never came leaves its handler waiting, and a second
    // copy would hear the next reward twice.
    Unsubscribe();
    _rewardBasedVideo->OnAdClosed.Add(this, &AdmobRewardedVideo::HandleOnAdClosed);
    _rewardBasedVideo->OnAdOpening.Add(this, &AdmobRewardedVideo::HandleOnAdOpening);
    _rewardBasedVideo->OnUserEarnedReward.Add(this, &AdmobRewardedVideo::HandleUserEarnedReward);
    _rewardBasedVideo->Show();
    StartSequence(RewardRoutine());
}

void AdmobRewardedVideo::HandleOnAdOpening() {
    platform::Log::Info("HandleOnAdOpening");
    OnAdOpening.Invoke();
    _rewardBasedVideo->OnAdOpening.Remove(this, &AdmobRewardedVideo::HandleOnAdOpening);
}

void AdmobRewardedVideo::HandleUserEarnedReward() {
    // Only noted here; `RewardRoutine` makes the grant, so listeners hear of the reward after the
    // video has closed.
    CanGiveReward = true;
    _rewardBasedVideo->OnUserEarnedReward.Remove(this, &AdmobRewardedVideo::HandleUserEarnedReward);
}

void AdmobRewardedVideo::HandleOnAdClosed() {
    // Releases `RewardRoutine`, and lets close listeners already see `IsPlaying` as false.
    m_IsPlaying = false;
    OnAdClosed.Invoke();
    _rewardBasedVideo->OnAdClosed.Remove(this, &AdmobRewardedVideo::HandleOnAdClosed);
    // Interstitials read this clock when they share their cooldown with rewarded videos.
    s_LastTimeShow = platform::LocalClock::Now();
    Request();
}

platform::Sequence AdmobRewardedVideo::RewardRoutine() {
    while (m_IsPlaying) co_await platform::NextFrame{};
    // The half second starts at the first frame that sees the video closed. If that is 10.0, a
    // reward reported at 10.3 is granted on the next frame, while with none by 10.6 the routine
    // ends.
    const double t0 = platform::Time::timeAsDouble();
    for (;;) {
        // Checked before the deadline, so a reward reported during one long frame of 0.7 seconds
        // is still granted.
        if (CanGiveReward) {
            GrantReward();
            co_return;
        }
        if (platform::Time::timeAsDouble() - t0 > 0.5) co_return;
        co_await platform::NextFrame{};
    }
}

void AdmobRewardedVideo::GrantReward() {
    // One grant per reported reward, even if two reward sequences were waiting.
    CanGiveReward = false;
    // Listeners added in code run before the authored event.
    if (!OnAdRewarded.Empty()) OnAdRewarded.Invoke();
    m_OnRewarded.Invoke();
}

void AdmobRewardedVideo::OnApplicationPause(bool paused) {
    // Does nothing on leaving the application, or on returning when no video is playing.
    if (!paused && m_IsPlaying) StartSequence(LostCloseWatch());
}

platform::Sequence AdmobRewardedVideo::LostCloseWatch() {
    co_await platform::WaitSeconds{c_CloseGraceSeconds};
    // A close reported within the grace period has cleared the flag, and nothing is logged.
    if (m_IsPlaying)
        platform::Log::Error(
            "[AdmobRewardedVideo] The video left the screen but its close was never reported: no reward, and this unit "
            "requests no new video");
}

void AdmobRewardedVideo::Unsubscribe() {
    _rewardBasedVideo->OnAdClosed.Remove(this, &AdmobRewardedVideo::HandleOnAdClosed);
    _rewardBasedVideo->OnAdOpening.Remove(this, &AdmobRewardedVideo::HandleOnAdOpening);
    _rewardBasedVideo->OnUserEarnedReward.Remove(this, &AdmobRewardedVideo::HandleUserEarnedReward);
}

void AdmobRewardedVideo::OnDestroy() {
    // Without a `Start` there is no ad object, and `Unsubscribe` would dereference null.
    if (!_rewardBasedVideo) return;
    StopListeningForLoad();
    Unsubscribe();
}

}  // namespace com::zarvo::ads
