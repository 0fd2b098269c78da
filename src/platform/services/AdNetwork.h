#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Tracked.h"
#include "platform/services/AdInitializationStatus.h"
#include "platform/services/AdPosition.h"
#include "platform/services/AdRequest.h"
#include "platform/services/AdRequestConfiguration.h"
#include "platform/services/BannerView.h"
#include "platform/services/FullScreenAd.h"

namespace platform {

/// The mobile ad network SDK. The game creates ad objects through it; the ad objects
/// forward their loads and shows here, and the network answers through their events,
/// always on the main thread between frames (`Advance`).
class AdNetwork : public Tracked {
public:
    ~AdNetwork() override = default;

    /// The network the process uses; a simulated one with its code defaults until one is
    /// installed.
    static AdNetwork& Current();
    /// Replaces the process's network. Ad objects of the old one stay quiet.
    static void Install(std::unique_ptr<AdNetwork> network);

    /// Applies to every later request of the process.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual const RequestConfiguration& GetRequestConfiguration() const = 0;
    /// Starts the initialisation; `onComplete` runs once when it is done.
    virtual void Initialize(std::function<void(const AdInitializationStatus&)> onComplete) = 0;

    std::unique_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId);
    std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId);
    std::unique_ptr<BannerView> CreateBannerView(std::string adUnitId, AdSize size, AdPosition position);

    /// Between two frames: delivers what is due. `realDt` is the frame's real time, which
    /// runs on while the game is suspended under a full-screen ad.
    virtual void Advance(float realDt) = 0;
    /// A full-screen ad covers the screen now (the application is suspended meanwhile).
    virtual bool CoversScreen() const = 0;

    // What the ad objects forward. Ids come from `Attach`.
    virtual std::uint64_t Attach(FullScreenAd& ad) = 0;
    virtual void Detach(FullScreenAd& ad) = 0;
    virtual void Load(FullScreenAd& ad, const AdRequest& request) = 0;
    virtual bool IsLoaded(const FullScreenAd& ad) const = 0;
    virtual void Show(FullScreenAd& ad) = 0;
    virtual std::uint64_t Attach(BannerView& banner) = 0;
    virtual void Detach(BannerView& banner) = 0;
    virtual void Load(BannerView& banner, const AdRequest& request) = 0;
    virtual void SetBannerVisible(BannerView& banner, bool visible) = 0;
};

}  // namespace platform
