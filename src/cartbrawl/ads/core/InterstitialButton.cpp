/*
 * Asks the ads manager for an interstitial and reports through OnClose when the caller may go on.
 * Show either hands the ad a callback that raises the event on closing, or raises it directly.
 */
#include "cartbrawl/ads/core/InterstitialButton.h"

#include "cartbrawl/ads/core/AdsManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace com::zarvo::ads {
inline namespace zarvoads {

void InterstitialButton::Register(platform::TypeRegistry& registry) {
    registry.Component<InterstitialButton>("ZarvoAds.InterstitialButton")
        .Field("OnClose", &InterstitialButton::OnClose)
        .Method("Show", &InterstitialButton::Show);
}

void InterstitialButton::Awake() {
    if (!GetComponent<platform::Button>()) Object().AddComponent<platform::Button>();
}

void InterstitialButton::Show() {
    AdsManager* manager = AdsManager::Instance();
    IInterstitial* interstitial = manager ? manager->Interstitial() : nullptr;
    // Readiness includes the cooldowns, so a loaded ad can still be refused. Raising OnClose here
    // keeps whatever waits for it from getting stuck.
    if (!interstitial || !manager->IsInterstitialReady()) {
        OnClose.Invoke();
        return;
    }
    // The button may be gone by the time the ad closes (its scene changed meanwhile).
    platform::Ref<InterstitialButton> self(this);
    // The lambda holds a copy of the Ref instead of the bare pointer and asks it again on closing;
    // if the button is gone, nothing is raised.
    interstitial->Show([self] {
        if (InterstitialButton* button = self.Get()) button->OnClose.Invoke();
    });
}

}  // namespace zarvoads
}  // namespace com::zarvo::ads
