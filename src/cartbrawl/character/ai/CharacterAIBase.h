#pragma once
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace com::zarvo::cartbrawl::character::ai {

/// The brain of an AI rival. The AI character forwards the match's start, end, pause and
/// resume here; each personality decides what the character goes for.
class CharacterAIBase : public platform::Behaviour {
public:
    /// Raised at the end of `PauseGame`.
    platform::Event<> OnPause;
    /// Raised at the end of `ResumeGame`.
    platform::Event<> OnResume;

    virtual void StartGame() = 0;
    virtual void EndGame() = 0;
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
};

}  // namespace com::zarvo::cartbrawl::character::ai
