/*
 * Applies the carry penalty to the navigation agent on the same object. Prepare stores the agent
 * with its starting speed, and ChangeSpeed derives each new speed from that.
 */
#include "cartbrawl/character/CharacterCarryWeightAIBehaviour.h"

#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"

namespace com::zarvo::cartbrawl::character {

void CharacterCarryWeightAIBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterCarryWeightAIBehaviour>("CharacterCarryWeightAIBehaviour")
        .Base<CharacterCarryWeightBehaviour>();
}

void CharacterCarryWeightAIBehaviour::Prepare() {
    m_agent = GetComponent<platform::NavMeshAgent>();
    if (platform::NavMeshAgent* agent = m_agent.Get()) m_OriginalSpeed = agent->Speed();
}

// Scales the stored speed, not the current one, so calls do not compound.
void CharacterCarryWeightAIBehaviour::ChangeSpeed(float percent) {
    if (platform::NavMeshAgent* agent = m_agent.Get()) agent->SetSpeed(m_OriginalSpeed * SpeedFactor(percent));
}

}  // namespace com::zarvo::cartbrawl::character
