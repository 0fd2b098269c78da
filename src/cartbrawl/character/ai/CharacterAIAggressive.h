#pragma once
#include "cartbrawl/character/ai/CharacterAIBase.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {
class CharacterPlayer;
}

namespace com::zarvo::cartbrawl::character::ai {

/// Collects like the passive rival, but when the player comes near with a stack it throws
/// its own stack down and chases the player until one of them has lost their load.
class CharacterAIAggressive : public CharacterAIBase {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Seconds between two looks for the player, and between two chase destinations.
    static constexpr float c_TimeToCheckPlayer = 0.2f;

    float LastTimeToCheckPlayer() const { return m_LastTimeToCheckPlayer; }
    bool IsSeekingPlayer() const { return m_IsSeekingPlayer; }

    void StartGame() override;
    product::GrabbableProduct* GetProduct() override;
    /// Searches again, unless the drop was the start of a chase.
    void ProductDropped() override;

    /// The look for the player, at most every `c_TimeToCheckPlayer` seconds.
    void Update() override;

    // Authored values.
    platform::Ref<character::CharacterPlayer> m_Player;
    float m_DistanceToSeekPlayer = 5.0f;

private:
    platform::Sequence SeekPlayer();
    bool PlayerIsCarrying() const;

    float m_LastTimeToCheckPlayer = 0.0f;
    bool m_IsSeekingPlayer = false;
};

}  // namespace com::zarvo::cartbrawl::character::ai
