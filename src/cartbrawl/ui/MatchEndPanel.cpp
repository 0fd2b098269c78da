/*
 * Fills in a title and the player team's score, then shows the content object. Show reads the
 * score anew at each call, so a second Show after Hide prints the current one. Hide switches only
 * the content object and leaves the texts as they were.
 */
#include "cartbrawl/ui/MatchEndPanel.h"

#include <string>

#include "cartbrawl/product/TeamScore.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void MatchEndPanel::Register(platform::TypeRegistry& registry) {
    registry.Component<MatchEndPanel>("MatchEndPanel")
        .Field("m_Content", &MatchEndPanel::m_Content)
        .Field("m_Title", &MatchEndPanel::m_Title)
        .Field("m_Score", &MatchEndPanel::m_Score)
        .Method("Show", &MatchEndPanel::Show)
        .Method("Hide", &MatchEndPanel::Hide)
        .Property("IsShown", &MatchEndPanel::IsShown);
}

character::TeamScore* MatchEndPanel::PlayerTeamScore() { return character::TeamScore::OfPlayerTeam(); }

void MatchEndPanel::Show() {
    int score = 0;
    if (const character::TeamScore* teamScore = PlayerTeamScore()) score = teamScore->Score();
    else platform::Log::Error("[MatchEndPanel] no team score of the player's character; showing 0");
    // The texts are set before the content is switched on, so it appears with the new ones.
    if (auto* title = m_Title.Get()) title->SetText(c_Title);
    if (auto* label = m_Score.Get()) label->SetText("$ " + std::to_string(score));
    if (auto* content = m_Content.Get()) content->SetActive(true);
    else platform::Log::Error("[MatchEndPanel] no content to show");
}

void MatchEndPanel::Hide() {
    if (auto* content = m_Content.Get()) content->SetActive(false);
}

bool MatchEndPanel::IsShown() const {
    const auto* content = m_Content.Get();
    // Reads the whole hierarchy, so active content under an inactive parent counts as not shown.
    return content && content->ActiveInHierarchy();
}

}  // namespace com::zarvo::cartbrawl::ui
