#pragma once
#include "cartbrawl/ads/core/IBanner.h"
#include "cartbrawl/ads/core/IInterstitial.h"
#include "cartbrawl/ads/core/IRewardedVideo.h"
#include "platform/core/Event.h"

namespace com::zarvo::ads {

/// What an ad network layer offers the ads manager. `IsInitialized` turns true once the
/// network can be used, and `OnInitialized` is raised once at that moment. The three ads
/// are the same objects for as long as the controller lives; null for a kind it lacks.
class IAdController {
public:
    virtual ~IAdController() = default;
    virtual platform::Event<>& OnInitialized() = 0;
    virtual bool IsInitialized() = 0;
    virtual IBanner* Banner() = 0;
    virtual IInterstitial* Interstitial() = 0;
    virtual IRewardedVideo* RewardedVideo() = 0;
};

}  // namespace com::zarvo::ads
