#pragma once
#include "cartbrawl/character/ai/CharacterAIBase.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Goes for the nearest product it can take and searches again after every delivery.
class CharacterAIPassive : public CharacterAIBase {
public:
    static void Register(platform::TypeRegistry& registry);
    void StartGame() override;
    product::GrabbableProduct* GetProduct() override;
    void ProductDropped() override;
};

}  // namespace com::zarvo::cartbrawl::character::ai
