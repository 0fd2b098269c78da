/*
 * Makes `OnClose` follow each press, by raising it directly when no ad is ready and otherwise from
 * a callback given to the interstitial unit.
 */
#include "cartbrawl/ads/InterstitialButton.h"

#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobInterstitial.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace com::zarvo::ads {

void InterstitialButton::Register(platform::TypeRegistry& registry) {
    registry.Component<InterstitialButton>("InterstitialButton")
        .Field("OnClose", &InterstitialButton::OnClose)
        .Method("Show", &InterstitialButton::Show);
}

void InterstitialButton::Awake() {
    if (!GetComponent<platform::Button>()) Object().AddComponent<platform::Button>();
}

void InterstitialButton::Show() {
    AdmobInterstitial* unit = AdmobController::GetInterstitial();
    // Asked before showing, because the unit keeps a callback even for a refused show, and
    // `OnClose` would then wait for some later ad.
    if (!unit || !unit->IsReady()) {
        OnClose.Invoke();
        return;
    }
    // The unit lives for the process; this button only as long as its screen.
    platform::Ref<InterstitialButton> self(this);
    unit->Show([self] {
        // Null once the button has gone with its screen, and the close then raises nothing.
        if (InterstitialButton* button = self.Get()) button->OnClose.Invoke();
    });
}

}  // namespace com::zarvo::ads
