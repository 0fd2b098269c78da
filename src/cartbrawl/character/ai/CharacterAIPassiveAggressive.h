#pragma once
#include "cartbrawl/character/ai/CharacterAIBase.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Collects like the passive rival; its edge comes from the push behaviour alone, which
/// shoves any rival that crosses its path while it is empty-handed.
class CharacterAIPassiveAggressive : public CharacterAIBase {
public:
    static void Register(platform::TypeRegistry& registry);
    void StartGame() override;
    product::GrabbableProduct* GetProduct() override;
    void ProductDropped() override;
};

}  // namespace com::zarvo::cartbrawl::character::ai
