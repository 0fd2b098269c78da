#pragma once
#include <cstdint>

#include "platform/services/AdFormat.h"
#include "platform/services/AdPosition.h"

namespace platform {

/// What the local ad network draws: a full-screen card while an interstitial or a rewarded
/// video plays, and banner strips. Without a presenter (headless) nothing is drawn.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void ShowFullScreen(AdFormat format) = 0;
    /// `progress` in [0, 1] of the ad's length; `canClose` once the close button may show.
    virtual void UpdateFullScreen(float progress, bool canClose) = 0;
    virtual void HideFullScreen() = 0;
    virtual void ShowBanner(std::uint64_t id, AdPosition position, AdSize size) = 0;
    virtual void HideBanner(std::uint64_t id) = 0;
};

}  // namespace platform
