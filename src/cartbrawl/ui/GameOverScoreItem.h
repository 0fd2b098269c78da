#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class CharacterTeam;
class TeamScore;
}  // namespace com::zarvo::cartbrawl::character

namespace com::zarvo::cartbrawl::ui {

/// One team's row on a result screen: "Team2: $ 40".
class GameOverScoreItem : public platform::Behaviour {
public:
    static constexpr const char* c_ScoreFormat = "{0}: $ {1}";

    static void Register(platform::TypeRegistry& registry);

    /// Remembers the team's score and writes the row's text.
    void SetValue(character::TeamScore* teamScore);

    character::CharacterTeam* Team() const { return m_Team; }
    character::TeamScore* TeamScore() const { return m_teamScore.Get(); }
    /// The team's current score, 0 while no score was set.
    int Score() const;

    platform::Ref<platform::TextLabel> m_ScoreLabel;
    character::CharacterTeam* m_Team = nullptr;

private:
    platform::Ref<character::TeamScore> m_teamScore;
};

}  // namespace com::zarvo::cartbrawl::ui
