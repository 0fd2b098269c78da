#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class ParticleEffect;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::data {
class UpgradeData;
}

namespace com::zarvo::cartbrawl::character {

/// A burst of particles on the character when a speed or carry upgrade level is bought.
class CharacterUpgradeFeedback : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void ShowSpeedParticle();
    void ShowCarryParticle();

    void Start() override;
    void OnDestroy() override;

private:
    data::UpgradeData* m_SpeedUpgrade = nullptr;
    data::UpgradeData* m_CarryUpgrade = nullptr;
    platform::Ref<platform::ParticleEffect> m_SpeedParticle;
    platform::Ref<platform::ParticleEffect> m_CarryParticle;
    bool m_subscribed = false;
};

}  // namespace com::zarvo::cartbrawl::character
