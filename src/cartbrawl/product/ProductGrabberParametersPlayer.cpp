/*
 * Adds two optional data sources to the base carry limits and sums them into the weight limit at
 * each read; nothing is cached here.
 */
#include "cartbrawl/product/ProductGrabberParametersPlayer.h"

#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::product {

void ProductGrabberParametersPlayer::Register(platform::TypeRegistry& registry) {
    registry.Asset<ProductGrabberParametersPlayer>("ProductGrabberParametersPlayer")
        .Base<ProductGrabberParameters>()
        .Field("m_CarryBuff", &ProductGrabberParametersPlayer::m_CarryBuff)
        .Field("m_CarryUpgrade", &ProductGrabberParametersPlayer::m_CarryUpgrade);
}

// A missing or inactive boost and a missing upgrade each add 0. A base of 10 with an active boost
// of 5 and an upgrade of 2.5 gives 17.5.
float ProductGrabberParametersPlayer::MaxWeight() const {
    const float boost = m_CarryBuff && m_CarryBuff->IsActive() ? m_CarryBuff->Value() : 0.0f;
    const float upgrade = m_CarryUpgrade ? m_CarryUpgrade->CurrentLevelValue() : 0.0f;
    return m_MaxWeight + boost + upgrade;
}

}  // namespace com::zarvo::cartbrawl::product
