#include "cartbrawl/ui/TeamScoreItem.h"

#include <string>

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/render/TextComponent.h"

namespace com::zarvo::cartbrawl::ui {

int TeamScoreItem::Score() const {
    const character::TeamScore* score = m_TeamScore.Get();
    return score ? score->Score() : 0;
}

void TeamScoreItem::Start() {
    character::TeamScore* score = m_TeamScore.Get();
    if (score) score->OnScoreUpdated.Add(this, &TeamScoreItem::UpdateScore);
    if (platform::TextComponent* name = m_PlayerName.Get(); name && score && score->CharacterTeam())
        name->SetText(std::string(character::CharacterTeam::TypeName(score->CharacterTeam()->Type())));
    UpdateScore();
}

void TeamScoreItem::OnDestroy() {
    if (character::TeamScore* score = m_TeamScore.Get()) score->OnScoreUpdated.Remove(this, &TeamScoreItem::UpdateScore);
}

void TeamScoreItem::UpdateScore() {
    if (platform::TextComponent* text = m_PlayerScore.Get()) text->SetText("$ " + std::to_string(Score()));
    OnScoreUpdated.Invoke();
}

}  // namespace com::zarvo::cartbrawl::ui
