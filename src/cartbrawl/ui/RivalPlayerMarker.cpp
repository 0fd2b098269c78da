/*
 * Picks the rival to point at and drives a ScreenMarker towards its drop area. Start binds the
 * marker hidden and subscribes ShowCheck to the countdown; the first tick at or below the
 * threshold unsubscribes it and opens the gate that LateUpdate tests. From then on each LateUpdate
 * ranks all teams afresh, sets the tint and crowns, and leaves position and visibility to the
 * ScreenMarker.
 */
#include "cartbrawl/ui/RivalPlayerMarker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace com::zarvo::cartbrawl::ui {

void RivalPlayerMarker::Register(platform::TypeRegistry& registry) {
    registry.Component<RivalPlayerMarker>("RivalPlayerMarker")
        .Property("CanShow", &RivalPlayerMarker::CanShow)
        .Field("m_Marker", &RivalPlayerMarker::m_Marker)
        .Field("m_MarkerImage", &RivalPlayerMarker::m_MarkerImage)
        .Field("m_MarketPivot", &RivalPlayerMarker::m_MarketPivot)
        .Field("m_Player", &RivalPlayerMarker::m_Player)
        .Field("m_PlayerScore", &RivalPlayerMarker::m_PlayerScore)
        .Field("m_GoldenCrown", &RivalPlayerMarker::m_GoldenCrown)
        .Field("m_SilverCrown", &RivalPlayerMarker::m_SilverCrown)
        .Field("m_GameCountdown", &RivalPlayerMarker::m_GameCountdown)
        .Field("m_SecondToAppear", &RivalPlayerMarker::m_SecondToAppear)
        .Property("CanShow", &RivalPlayerMarker::CanShow)
        .Property("RivalDropArea", &RivalPlayerMarker::RivalDropArea);
}

character::Character* RivalPlayerMarker::Player() const { return ScreenMarker::PlayerOr(m_Player.Get()); }

// Prefers the authored score, then looks for one whose team has the same type as the player's
// team. Null means no player, no team or no match; LateUpdate then treats the player as not
// leading and points at the top team.
character::TeamScore* RivalPlayerMarker::PlayerScore() const {
    if (character::TeamScore* score = m_PlayerScore.Get()) return score;
    const character::Character* player = Player();
    const character::CharacterTeam* team = player ? player->CharacterTeam() : nullptr;
    if (!team) return nullptr;
    // Teams are one team per kind, as everywhere in the game.
    for (character::TeamScore* s : character::TeamScore::All)
        if (s->CharacterTeam() && s->CharacterTeam()->Type() == team->Type()) return s;
    return nullptr;
}

void RivalPlayerMarker::Start() {
    m_marker.Bind(m_Marker.Get(), m_MarketPivot.Get());
    m_canShow = false;
    // Without a countdown m_canShow stays false, so LateUpdate returns at once and the marker
    // stays as hidden as Bind left it.
    if (CountdownUI* countdown = m_GameCountdown.Get()) {
        countdown->OnUpdate.Add(this, &RivalPlayerMarker::ShowCheck);
        m_listening = true;
    }
}

void RivalPlayerMarker::OnDestroy() {
    // ShowCheck clears this flag when it unsubscribes itself, so the handler is removed here only
    // if the threshold was never reached.
    if (m_listening)
        if (CountdownUI* countdown = m_GameCountdown.Get()) countdown->OnUpdate.Remove(this, &RivalPlayerMarker::ShowCheck);
}

void RivalPlayerMarker::ShowCheck(int seconds) {
    // With the default of 30, a tick of 31 is ignored and a tick of 30 shows the marker; a match
    // that starts below 30 shows it on its first tick.
    if (seconds > m_SecondToAppear) return;
    if (CountdownUI* countdown = m_GameCountdown.Get()) countdown->OnUpdate.Remove(this, &RivalPlayerMarker::ShowCheck);
    m_listening = false;
    m_canShow = true;
}

void RivalPlayerMarker::LateUpdate() {
    if (!m_canShow) return;
    // A copy, because the sorted order is written back into it below and the shared list must keep
    // its own order.
    std::vector<character::TeamScore*> ranking = character::TeamScore::All;
    if (ranking.size() < 2) {
        // No rival team to point at.
        m_rivalDropArea = nullptr;
        m_marker.SetShown(false);
        return;
    }
    // Each team's score once (it adds up a whole drop area), not once per comparison.
    std::vector<std::pair<int, character::TeamScore*>> scored;
    scored.reserve(ranking.size());
    for (character::TeamScore* team : ranking) scored.emplace_back(team->Score(), team);
    // Highest score first; teams with equal scores keep their order from the shared list, so a tie
    // does not make the marker flip between rivals from frame to frame.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < scored.size(); ++i) ranking[i] = scored[i].second;
    const character::TeamScore* own = PlayerScore();
    const bool playerFirst = ranking[0] == own;
    // With scores of 30, 20 and 12, a player on 30 gets the team on 20 as rival and the silver
    // crown; a player on 20 or 12 gets the team on 30 and the golden one.
    const character::TeamScore* rival = playerFirst ? ranking[1] : ranking[0];
    if (platform::Image* image = m_MarkerImage.Get())
        if (rival->CharacterTeam()) image->SetColor(rival->CharacterTeam()->Color());
    m_rivalDropArea = rival->CharacterDropArea();
    if (platform::SceneObject* crown = m_GoldenCrown.Get()) crown->SetActive(!playerFirst);
    if (platform::SceneObject* crown = m_SilverCrown.Get()) crown->SetActive(playerFirst);

    const product::DropArea* area = m_rivalDropArea.Get();
    const character::Character* player = Player();
    if (area && player) m_marker.PointAt(area->GetTransform().Position(), player->GetTransform().Position());
    // Needed even when PointAt was skipped for want of a drop area or player, so that the marker
    // still follows the match stopping or resuming.
    m_marker.Refresh();
}

}  // namespace com::zarvo::cartbrawl::ui
