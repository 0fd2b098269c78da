#pragma once

namespace platform {

/// The kinds of ad the network serves.
enum class AdFormat { Interstitial, Rewarded, Banner };

}  // namespace platform
