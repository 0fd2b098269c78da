#pragma once
#include <vector>

#include "cartbrawl/ui/ResultScreen.h"

namespace platform {
class ParticleEffect;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::ui {

class GameOverScoreItem;

/// The result screen of a regular level: ranks the teams, shows win or lose (confetti on a
/// win), tallies the player team's products, pays the player's team score times the income
/// upgrade, reports the end and counts the match.
class GameOverScreen : public ResultScreen {
public:
    static void Register(platform::TypeRegistry& registry);

    /// The rows that took part in the last ranking, best first.
    const std::vector<platform::Ref<GameOverScoreItem>>& Scores() const { return m_Scores; }

    std::vector<platform::Ref<GameOverScoreItem>> m_Scores;
    platform::Ref<platform::SceneObject> m_WinTitle;
    platform::Ref<platform::SceneObject> m_LoseTitle;
    platform::Ref<platform::SceneObject> m_PlayAgainButton;
    platform::Ref<platform::SceneObject> m_BonusLevelButton;
    platform::Ref<platform::ParticleEffect> m_Confetti;

protected:
    void ShowResult() override;

private:
    /// Gives each team score its row; a team without one is left out, with an error.
    void FillRows();
    /// Keeps the active rows and sorts them best first, equal scores in their order.
    void RankRows();
};

}  // namespace com::zarvo::cartbrawl::ui
