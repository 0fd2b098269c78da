/*
 * Registers the AI base class and its five variants with the type registry in one call. The base
 * goes first, ahead of the variants that name it as their base; a further variant would need its
 * own line here.
 */
#include "cartbrawl/character/ai/CharacterAiTypes.h"

#include "cartbrawl/character/ai/CharacterAIAggressive.h"
#include "cartbrawl/character/ai/CharacterAIBase.h"
#include "cartbrawl/character/ai/CharacterAIPassive.h"
#include "cartbrawl/character/ai/CharacterAIPassiveAggressive.h"
#include "cartbrawl/character/ai/CharacterAISpecialProductSeeker.h"
#include "cartbrawl/character/ai/CharacterAITutorial.h"

namespace com::zarvo::cartbrawl::character::ai {

void RegisterCharacterAiTypes(platform::TypeRegistry& registry) {
    CharacterAIBase::Register(registry);
    CharacterAIPassive::Register(registry);
    CharacterAIPassiveAggressive::Register(registry);
    CharacterAIAggressive::Register(registry);
    CharacterAISpecialProductSeeker::Register(registry);
    CharacterAITutorial::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::character::ai
