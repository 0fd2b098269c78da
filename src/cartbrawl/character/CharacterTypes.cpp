/*
 * Gathers the registrations of the character components and the team asset into one call. Each
 * type's own `Register` supplies its name, fields and methods; this function only decides which
 * types take part and in what order. The rivals' brains, `CharacterAIBase` and its personalities,
 * are not among them. A new type that should be registered with this group needs a line here
 * besides its own `Register`.
 */
#include "cartbrawl/character/CharacterTypes.h"

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterAI.h"
#include "cartbrawl/character/CharacterAnimationAIBehaviour.h"
#include "cartbrawl/character/CharacterAnimationBehaviour.h"
#include "cartbrawl/character/CharacterAnimationCallback.h"
#include "cartbrawl/character/CharacterAnimationPlayerBehaviour.h"
#include "cartbrawl/character/CharacterCarryWeightAIBehaviour.h"
#include "cartbrawl/character/CharacterCarryWeightBehaviour.h"
#include "cartbrawl/character/CharacterCarryWeightPlayerBahaviour.h"
#include "cartbrawl/character/CharacterBuffFeedback.h"
#include "cartbrawl/character/CharacterColor.h"
#include "cartbrawl/character/CharacterEmojiReaction.h"
#include "cartbrawl/character/CharacterEmojiReactionPlayer.h"
#include "cartbrawl/character/CharacterUpgradeFeedback.h"
#include "cartbrawl/character/CharacterDummyIntro.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/character/CharacterName.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPlayerIntro.h"
#include "cartbrawl/character/CharacterPushAIBehaviour.h"
#include "cartbrawl/character/CharacterPushArea.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterPushHaptic.h"
#include "cartbrawl/character/CharacterPushPlayerBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"

namespace com::zarvo::cartbrawl::character {

void RegisterCharacterTypes(platform::TypeRegistry& registry) {
    CharacterTeam::Register(registry);
    Character::Register(registry);
    CharacterPlayer::Register(registry);
    CharacterAI::Register(registry);
    CharacterColor::Register(registry);
    CharacterName::Register(registry);
    CharacterCarryWeightBehaviour::Register(registry);
    CharacterCarryWeightPlayerBahaviour::Register(registry);
    CharacterCarryWeightAIBehaviour::Register(registry);
    CharacterAnimationBehaviour::Register(registry);
    // This type and the next live in the nested `ai` namespace, hence the qualifier, as with
    // `CharacterPushAIBehaviour` further down.
    ai::CharacterAnimationPlayerBehaviour::Register(registry);
    ai::CharacterAnimationAIBehaviour::Register(registry);
    CharacterAnimationCallback::Register(registry);
    // The base goes ahead of `CharacterPushPlayerBehaviour`, whose own `Register` refers to it
    // through `Base`.
    CharacterPushBehaviour::Register(registry);
    CharacterPushPlayerBehaviour::Register(registry);
    ai::CharacterPushAIBehaviour::Register(registry);
    CharacterPushArea::Register(registry);
    // It looks for its push behaviour in `Start`, on its own object, so its place in this list has
    // no part in that link.
    CharacterPushHaptic::Register(registry);
    CharacterIntro::Register(registry);
    CharacterPlayerIntro::Register(registry);
    CharacterDummyIntro::Register(registry);
    CharacterEmojiReaction::Register(registry);
    CharacterEmojiReactionPlayer::Register(registry);
    CharacterBuffFeedback::Register(registry);
    CharacterUpgradeFeedback::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::character
