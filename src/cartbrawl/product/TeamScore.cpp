/*
 * Turns the value lying in a team's drop area into a score and ranks the teams by it. Scores are
 * computed at each read, so the update events carry no number and listeners read Score themselves.
 * Enabled instances list themselves in All, which the lookups and the ranking walk. Awake has to
 * find the drop area before Start can subscribe to its count changes.
 */
#include "cartbrawl/product/TeamScore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/product/DropArea.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void TeamScore::Register(platform::TypeRegistry& registry) {
    registry.Component<character::TeamScore>("TeamScore")
        .Field("m_CharacterTeam", &character::TeamScore::m_CharacterTeam)
        .Field("m_ProductValuePerLevel", &character::TeamScore::m_ProductValuePerLevel)
        .Method("UpdateScore", &character::TeamScore::UpdateScore)
        .Property("Score", &character::TeamScore::Score)
        .Property("CharacterDropArea", &character::TeamScore::CharacterDropArea)
        .Property("ProductValueOnThisLevel", &character::TeamScore::ProductValueOnThisLevel);
}

TeamScore* TeamScore::Of(const character::CharacterTeam* team) {
    if (!team) return nullptr;
    // Compares the kind and not the pointer, so a different asset of the same kind still matches.
    for (TeamScore* score : All)
        if (score->CharacterTeam() && score->CharacterTeam()->Type() == team->Type()) return score;
    return nullptr;
}

TeamScore* TeamScore::OfPlayerTeam() {
    // The first player character that has a team decides the result, even when no score is enabled
    // for that team.
    for (Character* c : Character::All)
        if (dynamic_cast<CharacterPlayer*>(c) && c->CharacterTeam()) return Of(c->CharacterTeam());
    return nullptr;
}

// An empty list means a factor of 1. With factors 1, 1.5 and 2, one finished match gives 1.5, and
// seven give 2 because the index stops at the last entry.
float TeamScore::ProductValueOnThisLevel() const {
    if (m_ProductValuePerLevel.empty()) return 1.0f;
    const int last = static_cast<int>(m_ProductValuePerLevel.size()) - 1;
    const int level = std::clamp(PlayerData::GamesPlayed(), 0, last);
    return m_ProductValuePerLevel[static_cast<std::size_t>(level)];
}

int TeamScore::Score() const {
    const product::DropArea* area = CharacterDropArea();
    const int value = area ? area->ProductsValue() : 0;
    // Rounds down after multiplying: a value of 7 at factor 1.5 is 10.5 and scores 10. Without a
    // drop area the value is 0.
    const float score = std::floor(ProductValueOnThisLevel() * static_cast<float>(value));
    // A float past the int range has no int value: the score stops at the ends instead.
    if (std::isnan(score)) return 0;
    // 2147483648 is one more than the largest int and is exact as a float, so it is already out of
    // range. The negative bound is itself a valid int, so only values below it are cut off.
    if (score >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (score < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(score);
}

bool TeamScore::IsFirst() const {
    if (Score() <= 0) return false;
    // Sorts a copy, because the order of All decides ties. With scores 5, 8 and 8 the second entry
    // leads, since the stable sort keeps it ahead of the third.
    std::vector<const TeamScore*> ranking(All.begin(), All.end());
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const TeamScore* a, const TeamScore* b) { return a->Score() > b->Score(); });
    return !ranking.empty() && ranking.front() == this;
}

void TeamScore::UpdateScore() {
    OnScoreUpdated.Invoke();
    OnAnyScoreUpdated.Invoke();
}

void TeamScore::Awake() { m_characterDropArea = GetComponent<product::DropArea>(); }

void TeamScore::OnEnable() { All.push_back(this); }

// All holds plain pointers, so an instance has to leave the list before it goes away.
void TeamScore::OnDisable() { std::erase(All, this); }

// The subscription lasts until OnDestroy, so a score that is disabled after Start still raises its
// events while it is absent from All.
void TeamScore::Start() {
    if (product::DropArea* area = CharacterDropArea()) area->OnProductCountUpdated.Add(this, &TeamScore::UpdateScore);
}

void TeamScore::OnDestroy() {
    if (product::DropArea* area = CharacterDropArea())
        area->OnProductCountUpdated.Remove(this, &TeamScore::UpdateScore);
}

}  // namespace com::zarvo::cartbrawl::character
