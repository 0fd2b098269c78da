/*
 * Supplies the plain collecting personality: it goes for the nearest product it can carry,
 * searches once the match starts and searches again after each dropped stack.
 */
#include "cartbrawl/character/ai/CharacterAIPassive.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAIPassive::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAIPassive>("CharacterAIPassive").Base<CharacterAIBase>();
}

void CharacterAIPassive::StartGame() {
    CharacterAIBase::StartGame();
    SearchProductToGrab();
}

product::GrabbableProduct* CharacterAIPassive::GetProduct() { return Nearest(Candidates()); }

void CharacterAIPassive::ProductDropped() { SearchProductToGrab(); }

}  // namespace com::zarvo::cartbrawl::character::ai
