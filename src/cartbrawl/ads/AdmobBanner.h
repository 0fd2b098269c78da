#pragma once
#include <memory>
#include <string>

#include "cartbrawl/ads/AdmobPlatform.h"
#include "platform/scene/Component.h"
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
class AdmobBanner : public platform::Behaviour {
public:
    enum class State { Visible = 0, Hidden = 1 };
    static void Register(platform::TypeRegistry& registry);

    const std::string& Alias() const { return m_Alias; }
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

    std::string m_Alias;
    AdmobPlatform m_AdUnitId;
    AdPosition m_BannerPosition = AdPosition::Bottom;
    State m_InitialState = State::Visible;
    float m_TimeToTryAgain = 5.0f;
    bool m_IsShowing = false;

private:
    platform::Sequence StartRoutine();
    platform::Sequence RetryRoutine();
    void Request();
    void DestroyView();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args);

    State VisibleState = State::Visible;
    std::unique_ptr<platform::BannerView> m_BannerView;
    bool IsLoaded = false;
};

}  // namespace com::zarvo::ads
