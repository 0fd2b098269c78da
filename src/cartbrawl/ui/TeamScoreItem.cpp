/*
 * Keeps one score row in step with a team's score. Start subscribes UpdateScore to the team
 * score's event, writes the team name once and draws the first value. Each later event rewrites
 * the score text and then raises the row's own event, so a listener finds the label already
 * current. OnDestroy takes the subscription back.
 */
#include "cartbrawl/ui/TeamScoreItem.h"

#include <string>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/TextComponent.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::ui {

void TeamScoreItem::Register(platform::TypeRegistry& registry) {
    registry.Component<TeamScoreItem>("TeamScoreItem")
        .Field("m_TeamScore", &TeamScoreItem::m_TeamScore)
        .Field("m_PlayerName", &TeamScoreItem::m_PlayerName)
        .Field("m_PlayerScore", &TeamScoreItem::m_PlayerScore)
        .Field("m_YouMark", &TeamScoreItem::m_YouMark)
        .Property("IsPlayerTeam", &TeamScoreItem::IsPlayerTeam)
        .Method("UpdateScore", &TeamScoreItem::UpdateScore);
}

int TeamScoreItem::Score() const {
    // Without a team score the row counts as zero and its text reads "$ 0".
    const character::TeamScore* score = m_TeamScore.Get();
    return score ? score->Score() : 0;
}

bool TeamScoreItem::IsPlayerTeam() const {
    const character::TeamScore* score = m_TeamScore.Get();
    if (!score || !score->CharacterTeam()) return false;
    // The player's team is whichever one a CharacterPlayer in the shared character list belongs
    // to, so the answer depends on who is listed at the time of the call.
    for (const character::Character* c : character::Character::All)
        if (dynamic_cast<const character::CharacterPlayer*>(c) && c->CharacterTeam() == score->CharacterTeam()) return true;
    return false;
}

void TeamScoreItem::Start() {
    if (platform::SceneObject* mark = m_YouMark.Get()) mark->SetActive(IsPlayerTeam());
    character::TeamScore* score = m_TeamScore.Get();
    if (score) score->OnScoreUpdated.Add(this, &TeamScoreItem::UpdateScore);
    if (platform::TextComponent* name = m_PlayerName.Get(); name && score && score->CharacterTeam())
        name->SetText(std::string(character::CharacterTeam::TypeName(score->CharacterTeam()->Type())));
    // Draws the starting score without waiting for a change, which also notifies listeners already
    // attached to this row.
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
