#include "cartbrawl/character/CharacterAnimationCallback.h"

namespace com::zarvo::cartbrawl::character {

void CharacterAnimationCallback::Push() { OnPush.Invoke(); }

void CharacterAnimationCallback::PushFinished() { OnPushFinished.Invoke(); }

void CharacterAnimationCallback::ShowFallParticle() { OnShowFallParticle.Invoke(); }

}  // namespace com::zarvo::cartbrawl::character
