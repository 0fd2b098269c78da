#pragma once
#include "cartbrawl/character/ai/CharacterAIBase.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {
class ProductSpawner;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Prefers special products however far they are, and drops an ordinary stack to run for a
/// special product its spawner has just created, once that product can be picked up.
class CharacterAISpecialProductSeeker : public CharacterAIBase {
public:
    static void Register(platform::TypeRegistry& registry);
    void StartGame() override;
    /// Special candidates first, then the nearest.
    product::GrabbableProduct* GetProduct() override;
    void ProductDropped() override;
    /// The spawner made `product`: wait for it unless a special one is already carried.
    void SeekSpecialProduct(product::GrabbableProduct* product);

    void OnDestroy() override;

    // Authored values.
    platform::Ref<product::ProductSpawner> m_SpecialProductSpawner;

protected:
    void SetUp() override;

private:
    platform::Sequence WaitForProductToBeGrabbable(platform::Ref<product::GrabbableProduct> product);

    platform::Ref<product::ProductSpawner> m_subscribed;
};

}  // namespace com::zarvo::cartbrawl::character::ai
