#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class TypeRegistry;
class TextComponent;
}

namespace com::zarvo::cartbrawl::character {
class TeamScore;
}

namespace com::zarvo::cartbrawl::ui {

/// One row of the score counter: a team's name and its score.
class TeamScoreItem : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Raised after the score text was refreshed.
    platform::Event<> OnScoreUpdated;

    platform::Ref<character::TeamScore> m_TeamScore;
    platform::Ref<platform::TextComponent> m_PlayerName;
    platform::Ref<platform::TextComponent> m_PlayerScore;
    /// Shown beside the team's name only on the player's own team's row ("YOU").
    platform::Ref<platform::SceneObject> m_YouMark;

    /// Whether this row is the team the player's character runs for.
    bool IsPlayerTeam() const;

    int Score() const;
    void UpdateScore();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace com::zarvo::cartbrawl::ui
