/*
 * Starts a product search when the game starts and again whenever a product is dropped, and
 * answers a request for a target with the nearest of the current candidates, without further
 * preference.
 */
#include "cartbrawl/character/ai/CharacterAIPassiveAggressive.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAIPassiveAggressive::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAIPassiveAggressive>("CharacterAIPassiveAggressive").Base<CharacterAIBase>();
}

void CharacterAIPassiveAggressive::StartGame() {
    CharacterAIBase::StartGame();
    SearchProductToGrab();
}

product::GrabbableProduct* CharacterAIPassiveAggressive::GetProduct() { return Nearest(Candidates()); }

void CharacterAIPassiveAggressive::ProductDropped() { SearchProductToGrab(); }

}  // namespace com::zarvo::cartbrawl::character::ai
