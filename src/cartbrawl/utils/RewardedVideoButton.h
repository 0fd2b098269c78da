#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}
namespace com::zarvo::ads {
class AdmobRewardedVideo;
}

namespace com::zarvo::cartbrawl::utils {

/// Shows a rewarded video from the interface: `OnReward` when the reward of a video this
/// button showed is granted, `OnAdNotReady` when no video has loaded.
class RewardedVideoButton : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    platform::AuthoredEvent<> OnAdNotReady;
    platform::AuthoredEvent<> OnReward;

    void Show();
    void OnDestroy() override;

private:
    void HandleReward();

    platform::Ref<ads::AdmobRewardedVideo> m_RewardedVideo;
};

}  // namespace com::zarvo::cartbrawl::utils
