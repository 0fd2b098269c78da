#pragma once
#include "cartbrawl/character/Character.h"

namespace platform {
class TypeRegistry;
class PhysicMaterial;
}
namespace com::zarvo::cartbrawl::data {
class Buff;
class UpgradeData;
}  // namespace com::zarvo::cartbrawl::data

namespace com::zarvo::cartbrawl::character {

/// The human player's character: touch input drives its mover; its speed grows with the
/// speed upgrade and the speed boost.
class CharacterPlayer : public Character {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The visual model that turns towards the direction of travel.
    platform::Transform* RotationModel() const override;
    void StartGame() override;
    void EndGame() override;
    void PauseGame() override;
    void ResumeGame() override;
    /// The speed boost is over: its share leaves the top speed.
    void RemoveBuff();

    void OnDestroy() override;

    // Authored values.
    data::UpgradeData* m_Upgrade = nullptr;
    data::Buff* m_SpeedBuff = nullptr;
    platform::PhysicMaterial* m_SlipperyMaterial = nullptr;
    platform::Ref<platform::SceneObject> m_Model;

private:
    void Halt();
    platform::Sequence WaitAndApplyPhysicsMaterial();

    bool m_buffListening = false;
};

}  // namespace com::zarvo::cartbrawl::character
