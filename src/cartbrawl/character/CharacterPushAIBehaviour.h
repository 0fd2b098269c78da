#pragma once
#include "cartbrawl/character/CharacterPushBehaviour.h"

namespace platform {
class TypeRegistry;
class NavMeshAgent;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Pushing and falling on an AI's navigation agent.
class CharacterPushAIBehaviour : public CharacterPushBehaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    platform::NavMeshAgent* NavMeshAgent() const { return m_agent.Get(); }

    void StopMovement() override;
    /// Stops the agent, then switches it off.
    void LockMovement() override;
    /// Switches the agent on again, held exactly while the match is paused.
    void ResumeMovement() override;

protected:
    void Prepare() override;

private:
    platform::Ref<platform::NavMeshAgent> m_agent;
};

}  // namespace com::zarvo::cartbrawl::character::ai
