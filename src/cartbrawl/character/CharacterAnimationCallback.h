#pragma once
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {

/// Sits on the animator's object so the clips' events ("Push", "PushFinished",
/// "ShowFallParticle") reach it, and turns them into authored events.
class CharacterAnimationCallback : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The hit moment of the push clip.
    void Push();
    /// The end of the push clip.
    void PushFinished();
    void ShowFallParticle();

    platform::AuthoredEvent<> OnPush;
    platform::AuthoredEvent<> OnPushFinished;
    platform::AuthoredEvent<> OnShowFallParticle;
};

}  // namespace com::zarvo::cartbrawl::character
