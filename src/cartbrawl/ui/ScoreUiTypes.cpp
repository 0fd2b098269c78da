/*
 * Enters the score row and the counter that orders such rows into the type registry, pairing each
 * string name with a member pointer. UpdateScore and ReorderList are registered as methods beside
 * the fields, so a renamed member needs its pointer here changed too.
 */
#include "cartbrawl/ui/ScoreUiTypes.h"

#include "cartbrawl/ui/ScoreCounter.h"
#include "cartbrawl/ui/TeamScoreItem.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/render/TextComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::ui {

void RegisterScoreUiTypes(platform::TypeRegistry& registry) {
    registry.Component<TeamScoreItem>("TeamScoreItem")
        .Field("m_TeamScore", &TeamScoreItem::m_TeamScore)
        .Field("m_PlayerName", &TeamScoreItem::m_PlayerName)
        .Field("m_PlayerScore", &TeamScoreItem::m_PlayerScore)
        .Method("UpdateScore", &TeamScoreItem::UpdateScore);
    registry.Component<ScoreCounter>("ScoreCounter")
        .Field("m_TeamScoreItem", &ScoreCounter::m_TeamScoreItem)
        .Field("m_ScorePositions", &ScoreCounter::m_ScorePositions)
        .Method("ReorderList", &ScoreCounter::ReorderList);
}

}  // namespace com::zarvo::cartbrawl::ui
