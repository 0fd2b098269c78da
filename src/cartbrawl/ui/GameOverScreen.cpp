/*
 * Turns the team scores into a ranked list, a win or lose title and a recorded payout. ShowResult
 * first ties each score to a row by team type, then drops inactive rows and sorts the rest, so the
 * front row holds the best score to compare with the player's. Both steps share m_Scores, which
 * the ranking shrinks for good. The payout is made before the record, since Record needs its
 * amount.
 */
#include "cartbrawl/ui/GameOverScreen.h"

#include <algorithm>

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/GameOverScoreItem.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::ui {

namespace {
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void GameOverScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<GameOverScreen>("GameOverScreen")
        .Base<ResultScreen>()
        .Field("m_Scores", &GameOverScreen::m_Scores)
        .Field("m_WinTitle", &GameOverScreen::m_WinTitle)
        .Field("m_LoseTitle", &GameOverScreen::m_LoseTitle)
        .Field("m_PlayAgainButton", &GameOverScreen::m_PlayAgainButton)
        .Field("m_BonusLevelButton", &GameOverScreen::m_BonusLevelButton)
        .Field("m_Confetti", &GameOverScreen::m_Confetti);
}

void GameOverScreen::FillRows() {
    for (character::TeamScore* score : character::TeamScore::All) {
        const character::CharacterTeam* team = score->CharacterTeam();
        // Teams are matched by type, not by address, so a row may point at another team object of
        // the same type. A score without a team matches no row and is logged as "?".
        auto row = std::find_if(m_Scores.begin(), m_Scores.end(), [team](const platform::Ref<GameOverScoreItem>& r) {
            const GameOverScoreItem* item = r.Get();
            return item && item->Team() && team && item->Team()->Type() == team->Type();
        });
        if (row != m_Scores.end()) {
            (*row)->SetValue(score);
            continue;
        }
        const std::string_view name = team ? character::CharacterTeam::TypeName(team->Type()) : std::string_view("?");
        platform::Log::Error("[GameOverScreen] " + platform::SceneManager::ActiveSceneName() + ": no result row for " +
                             std::string(name) + "; ranking the rows there are");
    }
}

void GameOverScreen::RankRows() {
    // Must run before the sort: the comparator and the sibling loop dereference each row
    // unchecked. A row under an inactive parent goes too.
    std::erase_if(m_Scores, [](const platform::Ref<GameOverScoreItem>& r) {
        const GameOverScoreItem* item = r.Get();
        return !item || !item->Object().ActiveInHierarchy();
    });
    std::stable_sort(m_Scores.begin(), m_Scores.end(),
                     [](const platform::Ref<GameOverScoreItem>& a, const platform::Ref<GameOverScoreItem>& b) {
                         return a->Score() > b->Score();
                     });
    // Going up from index 0 puts each row behind those already placed, so the display order
    // follows the ranking.
    for (std::size_t rank = 0; rank < m_Scores.size(); ++rank)
        m_Scores[rank]->Object().SetSiblingIndex(static_cast<int>(rank));
}

void GameOverScreen::ShowResult() {
    FillRows();
    RankRows();

    character::TeamScore* player = FindPlayerScore(m_PlayerScore.Get(), "GameOverScreen");
    // Compared by value with the front row below: with rows at 40, 40 and 25, a player at 40 wins
    // even from second place.
    const int playerScore = player ? player->Score() : 0;
    if (m_Scores.empty())
        platform::Log::Error("[GameOverScreen] " + platform::SceneManager::ActiveSceneName() + ": no active result row");
    // A tie for first place is a win; without the player's score there is nothing to win.
    const bool win = player && !m_Scores.empty() && m_Scores.front()->Score() == playerScore;

    SetActive(m_WinTitle, win);
    SetActive(m_LoseTitle, !win);
    if (win) {
        platform::Log::Info("PLAY CONFETTI");
        if (platform::ParticleEffect* confetti = m_Confetti.Get()) confetti->Object().SetActive(true);
    }

    const float payout = Pay(player);
    SetActive(m_PlayAgainButton, true);
    SetActive(m_BonusLevelButton, false);
    Record(payout, win, playerScore);
}

}  // namespace com::zarvo::cartbrawl::ui
