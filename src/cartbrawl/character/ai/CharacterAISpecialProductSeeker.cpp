/*
 * Ranks special products ahead of ordinary ones and reacts when a spawner announces a new product.
 * SetUp subscribes SeekSpecialProduct to the spawner, and each accepted announcement starts a
 * sequence that waits until the product can be grabbed. The sequence then empties the character's
 * hands and starts a general search, so the target comes from the search rather than being the
 * announced product by force. OnDestroy ends the subscription.
 */
#include "cartbrawl/character/ai/CharacterAISpecialProductSeeker.h"

#include <algorithm>

#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character::ai {

namespace {
bool IsSpecial(const product::GrabbableProduct* p) { return p->Data() && p->Data()->IsSpecial(); }
}  // namespace

void CharacterAISpecialProductSeeker::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAISpecialProductSeeker>("CharacterAISpecialProductSeeker")
        .Base<CharacterAIBase>()
        .Field("m_SpecialProductSpawner", &CharacterAISpecialProductSeeker::m_SpecialProductSpawner)
        .Method("SeekSpecialProduct", &CharacterAISpecialProductSeeker::SeekSpecialProduct);
}

void CharacterAISpecialProductSeeker::SetUp() {
    CharacterAIBase::SetUp();
    if (product::ProductSpawner* spawner = m_SpecialProductSpawner.Get()) {
        spawner->OnProductSpawned.Add(this, &CharacterAISpecialProductSeeker::SeekSpecialProduct);
        // Remembers the spawner that was really subscribed to: the authored field is public and
        // may change later, while OnDestroy must remove the handler from this same spawner.
        m_subscribed = spawner;
    }
}

void CharacterAISpecialProductSeeker::OnDestroy() {
    if (product::ProductSpawner* spawner = m_subscribed.Get())
        spawner->OnProductSpawned.Remove(this, &CharacterAISpecialProductSeeker::SeekSpecialProduct);
    m_subscribed.Reset();
}

void CharacterAISpecialProductSeeker::StartGame() {
    CharacterAIBase::StartGame();
    SearchProductToGrab();
}

product::GrabbableProduct* CharacterAISpecialProductSeeker::GetProduct() {
    std::vector<product::GrabbableProduct*> candidates = Candidates();
    // Stable partition keeps registry order inside each group, so ties stay as registered.
    const auto firstOrdinary = std::stable_partition(candidates.begin(), candidates.end(), IsSpecial);
    // With candidates ordinary A, special B, ordinary C, the partition gives B, A, C and
    // firstOrdinary points at A, so only B reaches Nearest. With no special candidate,
    // firstOrdinary equals begin and the whole list competes on distance.
    if (firstOrdinary != candidates.begin())
        return Nearest(std::vector<product::GrabbableProduct*>(candidates.begin(), firstOrdinary));
    return Nearest(candidates);
}

void CharacterAISpecialProductSeeker::ProductDropped() { SearchProductToGrab(); }

void CharacterAISpecialProductSeeker::SeekSpecialProduct(product::GrabbableProduct* product) {
    const product::ProductGrabber* grabber = ProductGrabber();
    if (!product || (grabber && grabber->IsCarryingAnySpecialProducts())) return;
    StartSequence(WaitForProductToBeGrabbable(product));
}

platform::Sequence CharacterAISpecialProductSeeker::WaitForProductToBeGrabbable(
    platform::Ref<product::GrabbableProduct> product) {
    while (true) {
        // Resolved again on each pass, because the product may be destroyed while the sequence is
        // suspended between frames.
        const product::GrabbableProduct* p = product.Get();
        // A product that vanished, or rolled into a drop area before anyone could take it,
        // will never become grabbable: stop waiting for it.
        if (!p || p->IsInDropArea()) co_return;
        if (p->CanBeGrabbed() || p->IsGrabbed()) break;
        co_await platform::NextFrame{};
    }
    // The wait also ends when somebody has grabbed the product. If it cannot be taken now, leaving
    // here keeps the stack already carried.
    if (!product->CanBeGrabbed()) co_return;
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->DropAllProduct();
    SearchProductToGrab();
}

}  // namespace com::zarvo::cartbrawl::character::ai
