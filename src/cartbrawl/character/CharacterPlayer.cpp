/*
 * Runs the human player's character through the match: start, pause, resume and end, along with
 * its top speed. StartGame switches touch input on, raises the mover's top speed by upgrade and
 * boost, and starts a delayed swap of the capsule's material. When the boost reports its end,
 * RemoveBuff takes that share off again. Pausing and ending share one path: Halt stops all motion
 * and input, then the character is held.
 */
#include "cartbrawl/character/CharacterPlayer.h"

#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterPlayer::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterPlayer>("CharacterPlayer")
        .Base<Character>()
        .Field("m_Upgrade", &CharacterPlayer::m_Upgrade)
        .Field("m_SpeedBuff", &CharacterPlayer::m_SpeedBuff)
        .Field("m_SlipperyMaterial", &CharacterPlayer::m_SlipperyMaterial)
        .Field("m_Model", &CharacterPlayer::m_Model)
        .Method("RemoveBuff", &CharacterPlayer::RemoveBuff);
}

using characterio::CharacterIOInput;
using characterio::CharacterIOMovement;

// Falls back to the character's own transform when no model is set, so callers get a usable
// transform either way.
platform::Transform* CharacterPlayer::RotationModel() const {
    platform::SceneObject* model = m_Model.Get();
    return model ? &model->GetTransform() : &GetTransform();
}

void CharacterPlayer::StartGame() {
    Character::StartGame();
    if (auto* input = GetComponent<CharacterIOInput>()) input->SetEnabled(true);
    const bool buffActive = m_SpeedBuff && m_SpeedBuff->IsActive();
    if (auto* movement = GetComponent<CharacterIOMovement>()) {
        const float m = movement->MaxSpeed();
        const float u = m_Upgrade ? m_Upgrade->CurrentLevelValue() : 0.0f;
        const float b = buffActive ? m_SpeedBuff->Value() : 0.0f;
        // With a top speed of 5, an upgrade of 1 and an active boost of 2, the mover gets 8;
        // RemoveBuff later brings it to 6. A missing upgrade or inactive boost adds 0.
        movement->UpdateMaxSpeed(m + u + b);
    }
    // The flag keeps the handler from being added a second time while it is still registered.
    if (buffActive && !m_buffListening) {
        m_SpeedBuff->OnBuffFinished.Add(this, &CharacterPlayer::RemoveBuff);
        m_buffListening = true;
    }
    StartSequence(WaitAndApplyPhysicsMaterial());
}

void CharacterPlayer::RemoveBuff() {
    // Once is enough: a second end of the same boost must not take its share twice.
    if (m_SpeedBuff) m_SpeedBuff->OnBuffFinished.Remove(this, &CharacterPlayer::RemoveBuff);
    m_buffListening = false;
    if (auto* movement = GetComponent<CharacterIOMovement>())
        movement->UpdateMaxSpeed(movement->MaxSpeed() - (m_SpeedBuff ? m_SpeedBuff->Value() : 0.0f));
}

// Input goes off last, after the body and the mover have been stopped. Each component is optional
// and is skipped when absent.
void CharacterPlayer::Halt() {
    if (auto* body = GetComponent<platform::Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
    if (auto* movement = GetComponent<CharacterIOMovement>()) movement->ForceStop();
    if (auto* input = GetComponent<CharacterIOInput>()) input->SetEnabled(false);
}

void CharacterPlayer::EndGame() {
    Halt();
    Hold();
}

void CharacterPlayer::PauseGame() {
    Halt();
    Hold();
}

// Halt cleared the velocity, and nothing here restores it: the player sets off again from new
// input.
void CharacterPlayer::ResumeGame() {
    Release();
    if (auto* input = GetComponent<CharacterIOInput>()) input->SetEnabled(true);
}

// The capsule is looked up after the half second, so the material goes to the collider present at
// that moment.
platform::Sequence CharacterPlayer::WaitAndApplyPhysicsMaterial() {
    co_await platform::WaitSeconds{0.5f};
    if (auto* capsule = GetComponent<platform::CapsuleCollider>()) capsule->SetSharedMaterial(m_SlipperyMaterial);
}

void CharacterPlayer::OnDestroy() {
    // The boost outlives the scene.
    if (m_SpeedBuff) m_SpeedBuff->OnBuffFinished.Remove(this, &CharacterPlayer::RemoveBuff);
}

}  // namespace com::zarvo::cartbrawl::character
