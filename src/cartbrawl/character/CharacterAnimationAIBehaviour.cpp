/*
 * Supplies the animation base class with a speed taken from the navigation agent, which Prepare
 * looks up and CurrentSpeed reads.
 */
#include "cartbrawl/character/CharacterAnimationAIBehaviour.h"

#include <glm/glm.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAnimationAIBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<ai::CharacterAnimationAIBehaviour>("CharacterAnimationAIBehaviour")
        .Base<CharacterAnimationBehaviour>();
}

void CharacterAnimationAIBehaviour::Prepare() { m_agent = GetComponent<platform::NavMeshAgent>(); }

float CharacterAnimationAIBehaviour::CurrentSpeed() const {
    const platform::NavMeshAgent* agent = m_agent.Get();
    // The velocity's length is doubled: (3, 0, 4) has length 5 and gives 10. Without an agent the
    // result is 0, as for a character standing still.
    return agent ? 2.0f * glm::length(agent->Velocity()) : 0.0f;
}

}  // namespace com::zarvo::cartbrawl::character::ai
