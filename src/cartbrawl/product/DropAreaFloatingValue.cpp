/*
 * Gathers the values of counted products and shows them as one floating text. Start subscribes to
 * the area, ProductCounted only adds to m_pendingValue, and LateUpdate empties that sum and spawns
 * the text. Splitting it this way is what turns several events of one frame into a single number.
 */
#include "cartbrawl/product/DropAreaFloatingValue.h"

#include <cstdint>

#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/utils/FloatingText.h"
#include "platform/core/Log.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/World.h"

namespace com::zarvo::cartbrawl::product {

void DropAreaFloatingValue::Register(platform::TypeRegistry& registry) {
    registry.Component<DropAreaFloatingValue>("DropAreaFloatingValue")
        .Field("m_DropArea", &DropAreaFloatingValue::m_DropArea)
        .Field("m_FloatingText", &DropAreaFloatingValue::m_FloatingText)
        .Field("m_Offset", &DropAreaFloatingValue::m_Offset);
}

void DropAreaFloatingValue::Start() {
    DropArea* area = m_DropArea.Get();
    if (!area) area = GetComponent<DropArea>();
    // Keeps the area actually used, authored or found on this object, so OnDestroy unsubscribes
    // from the same one.
    m_area = area;
    if (area) area->OnProductCounted.Add(this, &DropAreaFloatingValue::ProductCounted);
    else platform::Log::Error("[DropAreaFloatingValue] " + Object().Name() + " has no drop area to show");
}

void DropAreaFloatingValue::OnDestroy() {
    if (DropArea* area = m_area.Get()) area->OnProductCounted.Remove(this, &DropAreaFloatingValue::ProductCounted);
}

void DropAreaFloatingValue::ProductCounted(GrabbableProduct* product) {
    if (!product || !product->Data()) return;
    m_pendingValue += product->Data()->Value();
    // A flag of its own, because a sum of 0 can also come from a real delivery.
    m_hasPending = true;
}

void DropAreaFloatingValue::LateUpdate() {
    // Products of one stack finish their drops in the same frame: they float up as one sum.
    if (!m_hasPending) return;
    const std::int64_t units = m_pendingValue;
    // Cleared before the checks below, so a delivery that cannot be shown is dropped and does not
    // swell the next one.
    m_pendingValue = 0;
    m_hasPending = false;
    const DropArea* area = m_area.Get();
    if (!area || !m_FloatingText) return;
    // The team's multiplier of this level applies once to the whole delivery, as the score does.
    const character::TeamScore* score = area->TeamScore();
    // Values of 10, 20 and 30 with a multiplier of 1.5 show 90; an area without a TeamScore shows
    // the plain 60.
    const float value = (score ? score->ProductValueOnThisLevel() : 1.0f) * static_cast<float>(units);
    platform::SceneObject& copy = m_FloatingText->Instantiate(Object().GetWorld());
    if (auto* text = copy.GetComponent<utils::FloatingText>()) {
        text->Show(area->GetTransform().Position() + m_Offset, value);
    } else {
        platform::Log::Error("[DropAreaFloatingValue] template " + m_FloatingText->Name() + " has no FloatingText");
        // A copy without the text component would stay in the world with nothing to drive it, so
        // it is removed again.
        Object().GetWorld().Destroy(copy);
    }
}

}  // namespace com::zarvo::cartbrawl::product
