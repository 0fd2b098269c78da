/*
 * Forwards the match's phases to the AI personality on the same object and holds or releases the
 * body to match. The personality is looked up on each call; if it is missing an error is logged,
 * but the body is still held or released.
 */
#include "cartbrawl/character/CharacterAI.h"

#include "cartbrawl/character/ai/CharacterAIBase.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterAI::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAI>("CharacterAI").Base<Character>();
}

platform::Transform* CharacterAI::RotationModel() const { return &GetTransform(); }

ai::CharacterAIBase* CharacterAI::Personality() const {
    ai::CharacterAIBase* personality = GetComponent<ai::CharacterAIBase>();
    if (!personality) platform::Log::Error("CharacterAI \"" + Object().Name() + "\" has no CharacterAIBase");
    return personality;
}

void CharacterAI::StartGame() {
    Character::StartGame();
    if (ai::CharacterAIBase* personality = Personality()) personality->StartGame();
}

void CharacterAI::EndGame() {
    // The personality is told first, while the body can still move, and the hold then stops
    // whatever motion is left.
    if (ai::CharacterAIBase* personality = Personality()) personality->EndGame();
    Hold();
}

void CharacterAI::PauseGame() {
    if (ai::CharacterAIBase* personality = Personality()) personality->PauseGame();
    Hold();
}

void CharacterAI::ResumeGame() {
    // Reverses the order of PauseGame: the body is freed before the personality resumes, so its
    // first commands do not meet a held character.
    Release();
    if (ai::CharacterAIBase* personality = Personality()) personality->ResumeGame();
}

}  // namespace com::zarvo::cartbrawl::character
