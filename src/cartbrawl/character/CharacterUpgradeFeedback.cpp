/*
 * Plays one particle effect when the speed upgrade raises `OnUpgrade` and another when the carry
 * upgrade does. `Start` subscribes to whichever upgrades are set and `OnDestroy` takes the same
 * subscriptions back. The two particle methods are also registered by name, so they can be
 * triggered without an upgrade event.
 */
#include "cartbrawl/character/CharacterUpgradeFeedback.h"

#include "cartbrawl/data/UpgradeData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"

namespace com::zarvo::cartbrawl::character {

void CharacterUpgradeFeedback::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterUpgradeFeedback>("CharacterUpgradeFeedback")
        .Field("m_SpeedUpgrade", &CharacterUpgradeFeedback::m_SpeedUpgrade)
        .Field("m_CarryUpgrade", &CharacterUpgradeFeedback::m_CarryUpgrade)
        .Field("m_SpeedParticle", &CharacterUpgradeFeedback::m_SpeedParticle)
        .Field("m_CarryParticle", &CharacterUpgradeFeedback::m_CarryParticle)
        .Method("ShowSpeedParticle", &CharacterUpgradeFeedback::ShowSpeedParticle)
        .Method("ShowCarryParticle", &CharacterUpgradeFeedback::ShowCarryParticle);
}

void CharacterUpgradeFeedback::Start() {
    if (m_SpeedUpgrade) m_SpeedUpgrade->OnUpgrade.Add(this, &CharacterUpgradeFeedback::ShowSpeedParticle);
    if (m_CarryUpgrade) m_CarryUpgrade->OnUpgrade.Add(this, &CharacterUpgradeFeedback::ShowCarryParticle);
    // Set even when neither upgrade is assigned, which is why `OnDestroy` tests each pointer
    // again.
    m_subscribed = true;
}

void CharacterUpgradeFeedback::OnDestroy() {
    // Destroyed before `Start` ran: nothing was added, so there is nothing to remove.
    if (!m_subscribed) return;
    if (m_SpeedUpgrade) m_SpeedUpgrade->OnUpgrade.Remove(this, &CharacterUpgradeFeedback::ShowSpeedParticle);
    if (m_CarryUpgrade) m_CarryUpgrade->OnUpgrade.Remove(this, &CharacterUpgradeFeedback::ShowCarryParticle);
}

void CharacterUpgradeFeedback::ShowSpeedParticle() {
    if (platform::ParticleEffect* particle = m_SpeedParticle.Get()) particle->Play(true);
}

void CharacterUpgradeFeedback::ShowCarryParticle() {
    if (platform::ParticleEffect* particle = m_CarryParticle.Get()) particle->Play(true);
}

}  // namespace com::zarvo::cartbrawl::character
