#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/AdFormat.h"
#include "platform/services/AdLoadError.h"
#include "platform/services/AdRequest.h"

namespace platform {

class AdNetwork;

/// An ad of the network that covers the whole screen while it is shown (interstitial or
/// rewarded). Its notifications come on the main thread, between frames. After `Destroy`
/// (or once the object is gone) nothing more is notified.
class FullScreenAd {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& AdUnitId() const { return m_adUnitId; }
    AdFormat Format() const { return m_format; }
    std::uint64_t Id() const { return m_id; }

    /// Asks for an ad; `OnAdLoaded` or `OnAdFailedToLoad` answers later.
    void LoadAd(const AdRequest& request);
    /// An ad has loaded and has not been shown yet.
    bool IsLoaded() const;
    /// Covers the screen with the loaded ad; does nothing when none has loaded.
    void Show();
    /// Frees the ad; no notification follows.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    Event<> OnAdLoaded;
    /// The arguments may be null (a notification without arguments).
    Event<const AdFailedToLoadArgs*> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

protected:
    FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId);

private:
    Ref<AdNetwork> m_network;
    AdFormat m_format;
    std::string m_adUnitId;
    std::uint64_t m_id = 0;
    bool m_destroyed = false;
};

/// A full-screen ad shown between screens.
class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(AdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::Interstitial, std::move(adUnitId)) {}
};

/// A full-screen video that grants a reward once watched; the same object loads again
/// after each show.
class RewardedAd : public FullScreenAd {
public:
    RewardedAd(AdNetwork& network, std::string adUnitId) : FullScreenAd(network, AdFormat::Rewarded, std::move(adUnitId)) {}
    Event<> OnUserEarnedReward;
};

}  // namespace platform
