/*
 * Adapts the shared push and fall logic to characters that a navigation agent moves. The base
 * class calls these hooks when a push or fall begins and ends; each does nothing when the agent is
 * missing.
 */
#include "cartbrawl/character/CharacterPushAIBehaviour.h"

#include "cartbrawl/core/GameController.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterPushAIBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<ai::CharacterPushAIBehaviour>("CharacterPushAIBehaviour").Base<CharacterPushBehaviour>();
}

void CharacterPushAIBehaviour::Prepare() { m_agent = GetComponent<platform::NavMeshAgent>(); }

void CharacterPushAIBehaviour::StopMovement() {
    if (auto* agent = m_agent.Get()) agent->SetVelocity(glm::vec3(0.0f));
}

void CharacterPushAIBehaviour::LockMovement() {
    if (auto* agent = m_agent.Get()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
}

// Reverses LockMovement: the agent is enabled first, then its stop flag is set. Without a game
// controller the flag becomes false and the agent may move.
void CharacterPushAIBehaviour::ResumeMovement() {
    if (auto* agent = m_agent.Get()) {
        agent->SetEnabled(true);
        // Getting up during a pause must not set the rival walking.
        const core::GameController* controller = core::GameController::Instance();
        agent->SetIsStopped(controller && controller->IsPaused());
    }
}

}  // namespace com::zarvo::cartbrawl::character::ai
