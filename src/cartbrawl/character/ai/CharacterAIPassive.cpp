#include "cartbrawl/character/ai/CharacterAIPassive.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAIPassive::StartGame() {
    CharacterAIBase::StartGame();
    SearchProductToGrab();
}

product::GrabbableProduct* CharacterAIPassive::GetProduct() { return Nearest(Candidates()); }

void CharacterAIPassive::ProductDropped() { SearchProductToGrab(); }

}  // namespace com::zarvo::cartbrawl::character::ai
