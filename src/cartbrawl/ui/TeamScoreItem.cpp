#include "cartbrawl/ui/TeamScoreItem.h"

#include <string>

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/TextComponent.h"

namespace com::zarvo::cartbrawl::ui {

void TeamScoreItem::Register(platform::TypeRegistry& registry) {
    registry.Component<TeamScoreItem>("TeamScoreItem")
        .Field("m_TeamScore", &TeamScoreItem::m_TeamScore)
        .Field("m_PlayerName", &TeamScoreItem::m_PlayerName)
        .Field("m_PlayerScore", &TeamScoreItem::m_PlayerScore)
        .Method("UpdateScore", &TeamScoreItem::UpdateScore);
}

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
