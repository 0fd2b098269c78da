#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class TeamScore;
}

namespace com::zarvo::cartbrawl::ui {

/// The panel shown when the match clock runs out: "TIME'S UP" and the score of the
/// player's team. It stands in until the full result screens exist. The component sits on
/// an object that stays active and shows or hides its content object.
class MatchEndPanel : public platform::Behaviour {
public:
    static constexpr const char* c_Title = "TIME'S UP";

    /// Registers the component and its callable methods.
    static void Register(platform::TypeRegistry& registry);

    /// Fills the texts and shows the content (wired to the match's end).
    void Show();
    /// Hides the content again (wired to the start of extra time).
    void Hide();

    bool IsShown() const;
    /// The team score of the player's character, found through the registries; null when
    /// the level has no player's character or its team has no score.
    static character::TeamScore* PlayerTeamScore();

    platform::Ref<platform::SceneObject> m_Content;
    platform::Ref<platform::TextLabel> m_Title;
    platform::Ref<platform::TextLabel> m_Score;
};

}  // namespace com::zarvo::cartbrawl::ui
