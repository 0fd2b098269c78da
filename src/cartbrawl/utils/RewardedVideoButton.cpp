#include "cartbrawl/utils/RewardedVideoButton.h"

#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobRewardedVideo.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::utils {

void RewardedVideoButton::Register(platform::TypeRegistry& registry) {
    registry.Component<RewardedVideoButton>("RewardedVideoButton")
        .Field("OnAdNotReady", &RewardedVideoButton::OnAdNotReady)
        .Field("OnReward", &RewardedVideoButton::OnReward)
        .Method("Show", &RewardedVideoButton::Show);
}

void RewardedVideoButton::Show() {
    m_RewardedVideo = ads::AdmobController::GetRewardedVideo();
    ads::AdmobRewardedVideo* unit = m_RewardedVideo.Get();
    if (!unit) {
        OnAdNotReady.Invoke();
        return;
    }
    // One handler per button: a video closed before its reward leaves the handler added,
    // and a second copy would turn the next reward into two.
    unit->OnAdRewarded.Remove(this, &RewardedVideoButton::HandleReward);
    unit->OnAdRewarded.Add(this, &RewardedVideoButton::HandleReward);
    unit->Show();
}

void RewardedVideoButton::HandleReward() {
    if (ads::AdmobRewardedVideo* unit = m_RewardedVideo.Get()) unit->OnAdRewarded.Remove(this, &RewardedVideoButton::HandleReward);
    OnReward.Invoke();
}

void RewardedVideoButton::OnDestroy() {
    // The unit outlives every screen: nothing of this button may stay in its list.
    if (ads::AdmobRewardedVideo* unit = m_RewardedVideo.Get()) unit->OnAdRewarded.Remove(this, &RewardedVideoButton::HandleReward);
}

}  // namespace com::zarvo::cartbrawl::utils
