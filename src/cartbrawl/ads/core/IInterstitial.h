#pragma once
#include <functional>

#include "cartbrawl/ads/core/IAd.h"

namespace com::zarvo::ads {

class IInterstitial : public IAd {
public:
    virtual void Show() = 0;
    /// `closeCallback` runs once, when that interstitial closes.
    virtual void Show(std::function<void()> closeCallback) = 0;
};

}  // namespace com::zarvo::ads
