/*
 * Turns the carried weight into a load fraction that a variant applies to its own kind of
 * movement. Start subscribes to the grabber and then calls Prepare; each grab or drop then runs
 * ProductsUpdated, which passes the fraction to the variant's ChangeSpeed.
 */
#include "cartbrawl/character/CharacterCarryWeightBehaviour.h"

#include <algorithm>

#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void CharacterCarryWeightBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterCarryWeightBehaviour>("CharacterCarryWeightBehaviour")
        .Field("m_MaxVelocityPenalty", &CharacterCarryWeightBehaviour::m_MaxVelocityPenalty)
        .Field("m_ProductGrabber", &CharacterCarryWeightBehaviour::m_ProductGrabber)
        .Method("ProductsUpdated", &CharacterCarryWeightBehaviour::ProductsUpdated);
}

// With a penalty of 0.5, a half-full stack gives 0.75 and a full one 0.5; from twice the limit on,
// the factor is 0.
float CharacterCarryWeightBehaviour::SpeedFactor(float percent) const {
    return std::max(0.0f, 1.0f - m_MaxVelocityPenalty * percent);
}

void CharacterCarryWeightBehaviour::ProductsUpdated() {
    const product::ProductGrabber* grabber = m_ProductGrabber.Get();
    if (!grabber || !grabber->Parameters()) return;
    // Both read now: upgrades and boosts move the limit between updates.
    const float maxWeight = grabber->Parameters()->MaxWeight();
    // A limit of 0 or less is treated as an empty stack, giving full speed instead of a division
    // by zero.
    const float percent = maxWeight > 0.0f ? grabber->WeightCarrying() / maxWeight : 0.0f;
    ChangeSpeed(percent);
}

void CharacterCarryWeightBehaviour::Start() {
    product::ProductGrabber* grabber = m_ProductGrabber.Get();
    if (grabber && grabber->Parameters() && grabber->Parameters()->HasItemWeightLimit()) {
        grabber->OnProductDropped.Add(this, &CharacterCarryWeightBehaviour::ProductsUpdated);
        grabber->OnProductGrabbed.Add(this, &CharacterCarryWeightBehaviour::ProductsUpdated);
        // Lets OnDestroy go by what was really registered, without asking again whether a weight
        // limit exists.
        m_listening = true;
    }
    Prepare();
}

void CharacterCarryWeightBehaviour::OnDestroy() {
    if (!m_listening) return;
    if (product::ProductGrabber* grabber = m_ProductGrabber.Get()) {
        grabber->OnProductDropped.Remove(this, &CharacterCarryWeightBehaviour::ProductsUpdated);
        grabber->OnProductGrabbed.Remove(this, &CharacterCarryWeightBehaviour::ProductsUpdated);
    }
    m_listening = false;
}

}  // namespace com::zarvo::cartbrawl::character
