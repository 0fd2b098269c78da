/*
 * Ties a result row to one team's score: SetValue stores the reference and prints the text once,
 * while Score reads the stored reference afresh on each call.
 */
#include "cartbrawl/ui/GameOverScoreItem.h"

#include <fmt/format.h>

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void GameOverScoreItem::Register(platform::TypeRegistry& registry) {
    registry.Component<GameOverScoreItem>("GameOverScoreItem")
        .Field("m_ScoreLabel", &GameOverScoreItem::m_ScoreLabel)
        .Field("m_Team", &GameOverScoreItem::m_Team)
        .Property("Score", &GameOverScoreItem::Score);
}

void GameOverScoreItem::SetValue(character::TeamScore* teamScore) {
    // Stored before the null check, so passing null also makes Score() return 0, while the label
    // keeps its earlier text.
    m_teamScore = teamScore;
    if (!teamScore) return;
    const character::CharacterTeam* team = teamScore->CharacterTeam();
    const std::string_view name = team ? character::CharacterTeam::TypeName(team->Type()) : std::string_view("?");
    // fmt::runtime leaves the format string to be checked at run time, where a malformed one
    // throws.
    if (platform::TextLabel* label = m_ScoreLabel.Get())
        label->SetText(fmt::format(fmt::runtime(c_ScoreFormat), name, teamScore->Score()));
}

int GameOverScoreItem::Score() const {
    const character::TeamScore* score = m_teamScore.Get();
    return score ? score->Score() : 0;
}

}  // namespace com::zarvo::cartbrawl::ui
