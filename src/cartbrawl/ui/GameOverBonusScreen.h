#pragma once
#include <vector>

#include "cartbrawl/ui/ResultScreen.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::data {
class UpgradeData;
}

namespace com::zarvo::cartbrawl::ui {

class GameOverScoreItem;
class ItemCollectCount;

/// The result screen of the bonus level: the player's team alone, always a win. It pays,
/// tallies and counts the match as the regular result screen does.
class GameOverBonusScreen : public ResultScreen {
public:
    static void Register(platform::TypeRegistry& registry);

    platform::Ref<character::TeamScore> m_PlayerScore;
    platform::Ref<GameOverScoreItem> m_PlayerScoreItem;
    std::vector<platform::Ref<ItemCollectCount>> m_ItensQuantity;
    data::UpgradeData* m_IncomeUpgrade = nullptr;
    /// Shows the money paid ("+ $ 12"); optional.
    platform::Ref<platform::TextLabel> m_PayoutLabel;

protected:
    void ShowResult() override;
};

}  // namespace com::zarvo::cartbrawl::ui
