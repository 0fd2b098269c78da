#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {
class DropArea;
}

namespace com::zarvo::cartbrawl::character {

class CharacterTeam;

/// A team's score: the per-level multiplier times the value counted in the team's drop
/// area, computed whenever it is read.
class TeamScore : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Raised after any team's score was updated.
    static inline platform::Event<> OnAnyScoreUpdated;
    /// Raised after this team's score was updated.
    platform::Event<> OnScoreUpdated;

    product::DropArea* CharacterDropArea() const { return m_characterDropArea.Get(); }

    // Authored.
    character::CharacterTeam* m_CharacterTeam = nullptr;
    /// Multiplier of product value, indexed by the number of finished matches.
    std::vector<float> m_ProductValuePerLevel;

    /// The enabled team scores, in enabling order.
    static inline std::vector<TeamScore*> All;
    /// The first enabled score of `team`'s kind (two assets of one kind are one team);
    /// null for no team or when none is enabled.
    static TeamScore* Of(const character::CharacterTeam* team);
    /// The score of the team the player's character runs for; null without one.
    static TeamScore* OfPlayerTeam();

    character::CharacterTeam* CharacterTeam() const { return m_CharacterTeam; }
    float ProductValueOnThisLevel() const;
    int Score() const;
    /// Whether this team leads with a positive score (ties go to the earlier registered).
    bool IsFirst() const;

    void UpdateScore();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Ref<product::DropArea> m_characterDropArea;
};

}  // namespace com::zarvo::cartbrawl::character
