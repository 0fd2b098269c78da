#pragma once
#include "platform/scene/AuthoredEvent.h"

namespace com::zarvo::cartbrawl::character {

class CharacterPushBehaviour;

/// An authored event whose listeners take the target of a push.
using CharacterPushEvent = platform::AuthoredEvent<CharacterPushBehaviour*>;

}  // namespace com::zarvo::cartbrawl::character
