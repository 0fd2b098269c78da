#pragma once
#include <memory>
#include <string>

#include "cartbrawl/ads/AdmobUnit.h"
#include "platform/services/AdPosition.h"
#include "platform/services/BannerView.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// The screen position of a banner, in the ad network's numbers.
using AdPosition = platform::AdPosition;

/// Owns one banner of the ad network: a strip at `m_BannerPosition`, shown or hidden as
/// `VisibleState` wants once it has loaded; a failed load is retried with a new view.
class AdmobBanner : public AdmobUnit {
public:
    enum class State { Visible = 0, Hidden = 1 };
    static void Register(platform::TypeRegistry& registry);

    /// Last shown, and loaded.
    bool IsShowing() const { return m_IsShowing && IsLoaded; }
    /// A banner view exists and has loaded.
    bool IsReady() const { return m_BannerView && IsLoaded; }
    bool HoldsView() const { return static_cast<bool>(m_BannerView); }
    bool Loaded() const { return IsLoaded; }
    State WantedState() const { return VisibleState; }

    /// Wants `state`; applied at once when loaded, else when the load succeeds.
    void ChangeState(State state);
    void Show();
    void Hide();

    void Start() override;
    void OnDestroy() override;

    AdPosition m_BannerPosition = AdPosition::Bottom;
    State m_InitialState = State::Visible;
    bool m_IsShowing = false;

protected:
    LoadedEvent* AdLoaded() const override { return m_BannerView ? &m_BannerView->OnBannerAdLoaded : nullptr; }
    FailedToLoadEvent* AdFailedToLoad() const override {
        return m_BannerView ? &m_BannerView->OnBannerAdLoadFailed : nullptr;
    }
    void Request() override;
    void HandleOnAdLoaded() override;
    void HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) override;

private:
    void DestroyView();

    State VisibleState = State::Visible;
    std::unique_ptr<platform::BannerView> m_BannerView;
    bool IsLoaded = false;
};

}  // namespace com::zarvo::ads
