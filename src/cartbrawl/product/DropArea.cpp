/*
 * Counts what lands in a team's zone and shows its worth. AddProduct subscribes to the end of a
 * product's drop; ProductFinishedDrop then stores the product, refreshes piles and label and
 * raises the events; RemoveProduct takes it out again when it is grabbed. These steps share
 * m_droppedProducts, which ProductsValue sums afresh on each call, so there is no separate total
 * to keep in step.
 */
#include "cartbrawl/product/DropArea.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/MoneyPile.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace com::zarvo::cartbrawl::product {

void DropArea::Register(platform::TypeRegistry& registry) {
    registry.Component<DropArea>("DropArea")
        .Field("m_AreaMark", &DropArea::m_AreaMark)
        .Field("m_ValueBackground", &DropArea::m_ValueBackground)
        .Field("m_Text", &DropArea::m_Text)
        .Field("m_ValueLabel", &DropArea::m_ValueLabel)
        .Field("m_TagAnimator", &DropArea::m_TagAnimator)
        .Field("m_MoneyPiles", &DropArea::m_MoneyPiles)
        .Property("DroppedProducts", &DropArea::DroppedProducts)
        .Property("CharacterTeam", &DropArea::CharacterTeam)
        .Property("TeamScore", &DropArea::TeamScore);
}

std::vector<GrabbableProduct*> DropArea::DroppedProducts() const {
    std::vector<GrabbableProduct*> out;
    out.reserve(m_droppedProducts.size());
    // A stored reference can lose its product, so the result may be shorter than
    // m_droppedProducts.
    for (const auto& product : m_droppedProducts)
        if (GrabbableProduct* p = product.Get()) out.push_back(p);
    return out;
}

int DropArea::ProductsValue() const {
    // Summed wide and kept within the int range: large authored values must not wrap the
    // score round to a negative one.
    std::int64_t sum = 0;
    // A product without data adds nothing. Two products worth 2000000000 each sum to 4000000000,
    // which the clamp below turns into 2147483647.
    for (const auto& product : m_droppedProducts)
        if (const GrabbableProduct* p = product.Get(); p && p->Data()) sum += p->Data()->Value();
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void DropArea::Start() {
    // Without a TeamScore on this object there is no team either, and the area keeps its authored
    // colors.
    m_teamScore = GetComponent<character::TeamScore>();
    m_characterTeam = m_teamScore ? m_teamScore->CharacterTeam() : nullptr;
    if (m_characterTeam) Paint(m_characterTeam->Color());
}

void DropArea::OnDestroy() {
    for (const auto& product : m_droppedProducts)
        if (GrabbableProduct* p = product.Get()) p->OnGrabbed.Remove(this, &DropArea::RemoveProduct);
}

void DropArea::AddProduct(GrabbableProduct* product) {
    if (product) product->OnFinishDrop.Add(this, &DropArea::ProductFinishedDrop);
}

void DropArea::ProductFinishedDrop(GrabbableProduct* product) {
    if (!product) return;
    // Unsubscribed before anything else, so one throw is counted once; the next AddProduct
    // subscribes again.
    product->OnFinishDrop.Remove(this, &DropArea::ProductFinishedDrop);
    m_droppedProducts.emplace_back(product);
    OnProductCountUpdated.Invoke();
    product->OnGrabbed.Add(this, &DropArea::RemoveProduct);

    // The piles always show the running total, first pile first.
    int remaining = ProductsValue();
    // Each pile gets the filled fraction of its capacity, worked out from the whole total and not
    // from the new product alone. With capacities 5 and 8 and a total of 70, the first pile takes
    // 50 of 50 and gets 1.0, the second takes the remaining 20 of 80 and gets 0.25.
    for (const auto& pileRef : m_MoneyPiles) {
        if (remaining <= 0) break;
        MoneyPile* pile = pileRef.Get();
        if (!pile || pile->Capacity() <= 0) continue;
        const int capacity = pile->Capacity() * c_CashToMoneyConversion;
        const int amount = std::min(capacity, remaining);
        pile->AddMoney(static_cast<float>(amount) / static_cast<float>(capacity));
        remaining -= amount;
    }

    if (platform::WorldText* label = m_ValueLabel.Get()) label->SetText("$ " + std::to_string(ProductsValue()));
    if (platform::Animator* animator = m_TagAnimator.Get()) animator->SetTrigger("Bump");
    OnProductCounted.Invoke(product);
}

void DropArea::RemoveProduct(GrabbableProduct* product) {
    if (!product) return;
    product->OnGrabbed.Remove(this, &DropArea::RemoveProduct);
    auto it = std::find_if(m_droppedProducts.begin(), m_droppedProducts.end(),
                           [product](const auto& p) { return p.Get() == product; });
    if (it != m_droppedProducts.end()) m_droppedProducts.erase(it);
    // Raised after the erase, so listeners that ask for the value get the reduced one.
    OnProductCountUpdated.Invoke();
}

void DropArea::Paint(const platform::Color& color) {
    if (platform::SpriteRenderer* mark = m_AreaMark.Get()) mark->SetColor(color);
    if (platform::WorldText* text = m_Text.Get()) text->SetColor(color);
    if (platform::SpriteRenderer* background = m_ValueBackground.Get()) background->SetColor(color);
}

}  // namespace com::zarvo::cartbrawl::product
