#pragma once
#include <vector>

#include "cartbrawl/character/ai/CharacterAIBase.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character::ai {

/// The tutorial's rival: it stands with the stack it was given until the player steals it,
/// and never goes for a product of its own.
class CharacterAITutorial : public CharacterAIBase {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Never a target.
    product::GrabbableProduct* GetProduct() override;

    // Authored values: the products this rival holds from the start, bottom first.
    std::vector<platform::Ref<product::GrabbableProduct>> m_ProductsCarrying;

protected:
    void SetUp() override;

private:
    platform::Sequence GrabInitialProducts();
};

}  // namespace com::zarvo::cartbrawl::character::ai
