#pragma once
#include "cartbrawl/character/CharacterAnimationBehaviour.h"

namespace platform {
class TypeRegistry;
class NavMeshAgent;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Animation speed from an AI's navigation agent.
class CharacterAnimationAIBehaviour : public CharacterAnimationBehaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Twice the length of the agent's velocity: the AI clips are authored for half speed.
    float CurrentSpeed() const override;
    platform::NavMeshAgent* NavMeshAgent() const { return m_agent.Get(); }

protected:
    void Prepare() override;

private:
    platform::Ref<platform::NavMeshAgent> m_agent;
};

}  // namespace com::zarvo::cartbrawl::character::ai
