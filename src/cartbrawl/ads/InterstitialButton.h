#pragma once
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// Shows an interstitial if one is ready, then raises `OnClose`; raises it at once when
/// none is (for example "PLAY AGAIN": the next screen follows the ad). Needs a button on
/// its object (added when missing).
class InterstitialButton : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Raised once per `Show`: after the ad closed, or at once when none is shown.
    platform::AuthoredEvent<> OnClose;

    void Show();
    void Awake() override;
};

}  // namespace com::zarvo::ads
