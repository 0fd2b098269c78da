/*
 * Ends the bonus level without ranking: the single row is filled from its own team, the player's
 * score is looked up separately, and a win is recorded whatever that score.
 */
#include "cartbrawl/ui/GameOverBonusScreen.h"

#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/GameOverScoreItem.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::ui {

void GameOverBonusScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<GameOverBonusScreen>("GameOverBonusScreen")
        .Base<ResultScreen>()
        .Field("m_PlayerScoreItem", &GameOverBonusScreen::m_PlayerScoreItem);
}

void GameOverBonusScreen::ShowResult() {
    // A missing row or team score leaves only the text unfilled; payment and recording below still
    // run.
    if (GameOverScoreItem* row = m_PlayerScoreItem.Get())
        if (character::TeamScore* score = character::TeamScore::Of(row->Team())) row->SetValue(score);

    character::TeamScore* player = FindPlayerScore(m_PlayerScore.Get(), "GameOverBonusScreen");
    const int playerScore = player ? player->Score() : 0;
    Record(Pay(player), true, playerScore);
}

}  // namespace com::zarvo::cartbrawl::ui
