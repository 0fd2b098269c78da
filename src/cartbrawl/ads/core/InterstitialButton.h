#pragma once
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {
// The game's ad layer has a component of the same name; see BannerBehaviour.h.
inline namespace zarvoads {

/// Shows an interstitial through the ads manager when one may be shown, then raises
/// `OnClose`; raises it at once otherwise. Needs a button on its object (added when
/// missing).
class InterstitialButton : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Raised once per `Show`: after the ad closed, or at once when none is shown.
    platform::AuthoredEvent<> OnClose;

    void Show();
    void Awake() override;
};

}  // namespace zarvoads
}  // namespace com::zarvo::ads
