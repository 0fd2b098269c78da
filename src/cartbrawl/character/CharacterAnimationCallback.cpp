/*
 * Relays events in the animation clips to whatever listeners are attached to the authored events.
 * Each handler only invokes its matching event, so the response to a clip is decided by the
 * listeners and not here.
 */
#include "cartbrawl/character/CharacterAnimationCallback.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

// The "On" names are the events that hold the listeners; the names without it are the entry
// points.
void CharacterAnimationCallback::Register(platform::TypeRegistry& registry) {
    // The animator calls these by the names of the clips' events.
    registry.Component<CharacterAnimationCallback>("CharacterAnimationCallback")
        .Field("OnPush", &CharacterAnimationCallback::OnPush)
        .Field("OnPushFinished", &CharacterAnimationCallback::OnPushFinished)
        .Field("OnShowFallParticle", &CharacterAnimationCallback::OnShowFallParticle)
        .Method("Push", &CharacterAnimationCallback::Push)
        .Method("PushFinished", &CharacterAnimationCallback::PushFinished)
        .Method("ShowFallParticle", &CharacterAnimationCallback::ShowFallParticle);
}

void CharacterAnimationCallback::Push() { OnPush.Invoke(); }

void CharacterAnimationCallback::PushFinished() { OnPushFinished.Invoke(); }

void CharacterAnimationCallback::ShowFallParticle() { OnShowFallParticle.Invoke(); }

}  // namespace com::zarvo::cartbrawl::character
