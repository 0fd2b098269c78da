#pragma once
#include "cartbrawl/character/Character.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character::ai {
class CharacterAIBase;
}

namespace com::zarvo::cartbrawl::character {

/// A rival driven by the AI personality on the same object; the match's start, end, pause
/// and resume are forwarded to it.
class CharacterAI : public Character {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The character's own transform: the navigation agent turns the whole object.
    platform::Transform* RotationModel() const override;
    void StartGame() override;
    void EndGame() override;
    void PauseGame() override;
    void ResumeGame() override;

private:
    ai::CharacterAIBase* Personality() const;
};

}  // namespace com::zarvo::cartbrawl::character
