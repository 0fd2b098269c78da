/*
 * Gives the character a fixed starting stack and no target. SetUp launches a sequence that waits
 * one frame and then hands the authored products to the grabber in a single call, while GetProduct
 * answers null every time.
 */
#include "cartbrawl/character/ai/CharacterAITutorial.h"

#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAITutorial::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAITutorial>("CharacterAITutorial")
        .Base<CharacterAIBase>()
        .Field("m_ProductsCarrying", &CharacterAITutorial::m_ProductsCarrying);
}

product::GrabbableProduct* CharacterAITutorial::GetProduct() { return nullptr; }

void CharacterAITutorial::SetUp() {
    CharacterAIBase::SetUp();
    StartSequence(GrabInitialProducts());
}

platform::Sequence CharacterAITutorial::GrabInitialProducts() {
    // A frame later every product has prepared itself and can be stacked.
    co_await platform::NextFrame{};
    std::vector<product::GrabbableProduct*> products;
    // Empty references are skipped and the others keep their authored order, so A, empty, B is
    // stacked as A, B with A at the bottom.
    for (const platform::Ref<product::GrabbableProduct>& p : m_ProductsCarrying)
        if (p) products.push_back(p.Get());
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->AddProducts(products);
}

}  // namespace com::zarvo::cartbrawl::character::ai
