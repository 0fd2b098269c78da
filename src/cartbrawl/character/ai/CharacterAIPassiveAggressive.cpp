#include "cartbrawl/character/ai/CharacterAIPassiveAggressive.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAIPassiveAggressive::StartGame() {
    CharacterAIBase::StartGame();
    SearchProductToGrab();
}

product::GrabbableProduct* CharacterAIPassiveAggressive::GetProduct() { return Nearest(Candidates()); }

void CharacterAIPassiveAggressive::ProductDropped() { SearchProductToGrab(); }

}  // namespace com::zarvo::cartbrawl::character::ai
