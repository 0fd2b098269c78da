/*
 * Randomises the animator on the same object once at start, so dummies that share an animation
 * need not move in step.
 */
#include "cartbrawl/character/CharacterDummyIntro.h"

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void CharacterDummyIntro::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterDummyIntro>("CharacterDummyIntro").Field("m_ChangeToAngry", &CharacterDummyIntro::m_ChangeToAngry);
}

void CharacterDummyIntro::Start() {
    if (platform::Animator* animator = GetComponent<platform::Animator>()) {
        animator->SetFloat("StartTime", platform::Random::Range(0.0f, 1.0f));
        // A separate draw from the offset: at 0.3 about three dummies in ten turn angry, at 0
        // none.
        if (platform::Random::Range(0.0f, 1.0f) < m_ChangeToAngry) animator->SetBool("Angry", true);
    }
}

}  // namespace com::zarvo::cartbrawl::character
