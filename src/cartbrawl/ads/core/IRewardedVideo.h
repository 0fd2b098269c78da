#pragma once
#include <functional>

#include "cartbrawl/ads/core/IAd.h"

namespace com::zarvo::ads {

class IRewardedVideo : public IAd {
public:
    /// `rewardCallback` runs when the user has earned the reward.
    virtual void Show(std::function<void()> rewardCallback) = 0;
};

}  // namespace com::zarvo::ads
