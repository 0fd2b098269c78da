#pragma once
#include "platform/core/Event.h"

namespace com::zarvo::ads {

/// A full-screen ad of some ad network.
class IAd {
public:
    virtual ~IAd() = default;
    /// `Show` would put an ad on the screen at once.
    virtual bool IsReady() = 0;
    /// Raised when the ad starts to cover the screen.
    virtual platform::Event<>& OnAdOpening() = 0;
    /// Raised when the user has dismissed the ad.
    virtual platform::Event<>& OnAdClosed() = 0;
};

}  // namespace com::zarvo::ads
