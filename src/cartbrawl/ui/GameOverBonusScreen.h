#pragma once
#include "cartbrawl/ui/ResultScreen.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::ui {

class GameOverScoreItem;

/// The result screen of the bonus level: the player's team alone, always a win. It pays,
/// tallies and counts the match as the regular result screen does.
class GameOverBonusScreen : public ResultScreen {
public:
    static void Register(platform::TypeRegistry& registry);

    platform::Ref<GameOverScoreItem> m_PlayerScoreItem;

protected:
    void ShowResult() override;
};

}  // namespace com::zarvo::cartbrawl::ui
