#pragma once
#include "cartbrawl/character/ai/CharacterAIBase.h"

namespace com::zarvo::cartbrawl::character::ai {

/// Goes for the nearest product it can take and searches again after every delivery.
class CharacterAIPassive : public CharacterAIBase {
public:
    void StartGame() override;
    product::GrabbableProduct* GetProduct() override;
    void ProductDropped() override;
};

}  // namespace com::zarvo::cartbrawl::character::ai
