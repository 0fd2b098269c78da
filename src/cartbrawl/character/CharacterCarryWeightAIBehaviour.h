#pragma once
#include "cartbrawl/character/CharacterCarryWeightBehaviour.h"

namespace platform {
class TypeRegistry;
class NavMeshAgent;
}

namespace com::zarvo::cartbrawl::character {

/// Carry weight on an AI's navigation agent, from the agent's speed when it prepared itself.
class CharacterCarryWeightAIBehaviour : public CharacterCarryWeightBehaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    float OriginalSpeed() const { return m_OriginalSpeed; }
    platform::NavMeshAgent* NavMeshAgent() const { return m_agent.Get(); }
    void ChangeSpeed(float percent) override;

protected:
    void Prepare() override;

private:
    platform::Ref<platform::NavMeshAgent> m_agent;
    float m_OriginalSpeed = 0.0f;
};

}  // namespace com::zarvo::cartbrawl::character
