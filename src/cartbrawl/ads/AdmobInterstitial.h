#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cartbrawl/ads/AdmobUnit.h"
#include "platform/core/LocalClock.h"
#include "platform/services/FullScreenAd.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// Owns one interstitial of the ad network: waits for the network, requests an ad, retries
/// after a failure, shows it when its cooldown allows, and loads the next after each close.
class AdmobInterstitial : public AdmobUnit {
public:
    static constexpr const char* c_NotInitialized =
        "Admob is not initialized. Please add AdmobInitializer to scene before calling AdmobInterstitial.Request()";
    static void Register(platform::TypeRegistry& registry);

    /// Loaded and off both cooldowns; otherwise writes why to the log.
    bool IsReady();
    void Show();
    /// `onClose` runs at the next close of this unit, even when this show is refused.
    void Show(std::function<void()> onClose);
    /// Holds an ad object (being loaded, loaded or shown).
    bool HoldsAd() const { return static_cast<bool>(_interstitial); }
    /// One value for every interstitial unit: a unit's start, then the last close.
    static platform::LocalClock::TimePoint LastTimeShow() { return s_LastTimeShow; }

    void Start() override;
    void OnDestroy() override;

protected:
    LoadedEvent* AdLoaded() const override { return _interstitial ? &_interstitial->OnAdLoaded : nullptr; }
    FailedToLoadEvent* AdFailedToLoad() const override {
        return _interstitial ? &_interstitial->OnAdFailedToLoad : nullptr;
    }
    void Request() override;
    void HandleOnAdLoaded() override;
    void HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) override;

private:
    platform::Sequence LoadWatcher();
    void Unsubscribe();
    void HandleOnAdOpening();
    void HandleOnAdClosed();

    static inline platform::LocalClock::TimePoint s_LastTimeShow;

    std::unique_ptr<platform::InterstitialAd> _interstitial;
    std::vector<std::function<void()>> _onAdClosed;
    bool HasFinishedLoading = false;
    bool HasFailedToLoad = false;
};

}  // namespace com::zarvo::ads
