#include "cartbrawl/ui/GameOverBonusScreen.h"

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/GameOverScoreItem.h"
#include "cartbrawl/ui/ItemCollectCount.h"
#include "cartbrawl/ui/PayoutText.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void GameOverBonusScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<GameOverBonusScreen>("GameOverBonusScreen")
        .Field("m_PlayerScore", &GameOverBonusScreen::m_PlayerScore)
        .Field("m_PlayerScoreItem", &GameOverBonusScreen::m_PlayerScoreItem)
        .Field("m_ItensQuantity", &GameOverBonusScreen::m_ItensQuantity)
        .Field("m_IncomeUpgrade", &GameOverBonusScreen::m_IncomeUpgrade)
        .Field("m_PayoutLabel", &GameOverBonusScreen::m_PayoutLabel)
        .Property("HasCounted", &ResultScreen::HasCounted)
        .Property("Paid", &ResultScreen::Paid)
        .Property("Win", &ResultScreen::Win)
        .Property("PlayerScore", &ResultScreen::PlayerScore);
}

void GameOverBonusScreen::ShowResult() {
    if (GameOverScoreItem* row = m_PlayerScoreItem.Get()) {
        const character::CharacterTeam* team = row->Team();
        for (character::TeamScore* score : character::TeamScore::All)
            if (team && score->CharacterTeam() && score->CharacterTeam()->Type() == team->Type()) {
                row->SetValue(score);
                break;
            }
    }

    character::TeamScore* player = FindPlayerScore(m_PlayerScore.Get(), "GameOverBonusScreen");
    const int playerScore = player ? player->Score() : 0;
    product::DropArea* area = player ? player->CharacterDropArea() : nullptr;
    for (const auto& count : m_ItensQuantity)
        if (ItemCollectCount* c = count.Get()) c->SetQuantity(area);

    const float income = m_IncomeUpgrade ? m_IncomeUpgrade->CurrentLevelValue() : 1.0f;
    const float payout = income * static_cast<float>(playerScore);
    if (platform::TextLabel* label = m_PayoutLabel.Get()) label->SetText(PayoutText::Of(payout));
    Record(payout, true, playerScore);
}

}  // namespace com::zarvo::cartbrawl::ui
