/*
 * Turns an enabled result screen into one settled match result. OnEnable clears the previous
 * result and either settles at once or starts a sequence that waits for the products then
 * dropping; both paths end in Settle, which snapshots the team scores and hands over to the
 * derived ShowResult. Pay works out and displays the money without storing it, while Record stores
 * it, marks the enabling as counted and raises OnCounted.
 */
#include "cartbrawl/ui/ResultScreen.h"

#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/ItemCollectCount.h"
#include "cartbrawl/ui/MatchRecord.h"
#include "cartbrawl/ui/PayoutText.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

namespace {
// Returns Refs rather than raw pointers because the list is kept across frames, during which a
// product may be destroyed.
std::vector<platform::Ref<product::GrabbableProduct>> DroppingProducts() {
    std::vector<platform::Ref<product::GrabbableProduct>> out;
    for (product::GrabbableProduct* p : product::GrabbableProduct::All)
        if (p->IsDropping()) out.emplace_back(p);
    return out;
}
}  // namespace

void ResultScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<ResultScreen>("ResultScreen")
        .Field("m_PlayerScore", &ResultScreen::m_PlayerScore)
        .Field("m_ItensQuantity", &ResultScreen::m_ItensQuantity)
        .Field("m_IncomeUpgrade", &ResultScreen::m_IncomeUpgrade)
        .Field("m_PayoutLabel", &ResultScreen::m_PayoutLabel)
        .Property("HasCounted", &ResultScreen::HasCounted)
        .Property("Paid", &ResultScreen::Paid)
        .Property("Win", &ResultScreen::Win)
        .Property("PlayerScore", &ResultScreen::PlayerScore);
}

// Reads the live list on each call, so it also sees products thrown after OnEnable took its
// snapshot.
bool ResultScreen::ProductsInFlight() {
    for (const product::GrabbableProduct* p : product::GrabbableProduct::All)
        if (p->IsDropping()) return true;
    return false;
}

character::TeamScore* ResultScreen::FindPlayerScore(character::TeamScore* authored, const char* who) {
    if (authored) return authored;
    if (character::TeamScore* score = character::TeamScore::OfPlayerTeam()) return score;
    platform::Log::Error(std::string("[") + who + "] " + platform::SceneManager::ActiveSceneName() +
                         ": no score of the player's team; paying 0");
    return nullptr;
}

void ResultScreen::OnEnable() {
    m_counted = false;
    m_paid = 0.0f;
    m_win = false;
    m_playerScore = 0;
    m_finalScores.clear();
    std::vector<platform::Ref<product::GrabbableProduct>> inFlight = DroppingProducts();
    if (inFlight.empty()) {
        Settle();
        return;
    }
    // The list moves into the coroutine's own parameter, since the local one ends with this call
    // while the sequence runs on.
    StartSequence(WaitForLandings(std::move(inFlight)));
}

platform::Sequence ResultScreen::WaitForLandings(std::vector<platform::Ref<product::GrabbableProduct>> inFlight) {
    // Only the products already thrown count: they are what the final score still lacks.
    float waited = 0.0f;
    while (waited < c_SettleSeconds) {
        bool landed = true;
        // A product that no longer exists counts as landed, so it cannot hold the result back.
        for (const auto& p : inFlight)
            if (const product::GrabbableProduct* product = p.Get(); product && product->IsDropping()) landed = false;
        if (landed) break;
        co_await platform::NextFrame{};
        waited += platform::Time::deltaTime();
    }
    Settle();
}

void ResultScreen::Settle() {
    if (m_counted) return;
    m_finalScores.clear();
    // A score without a team is left out, and of two scores with the same team type the later one
    // in the list is kept.
    for (const character::TeamScore* score : character::TeamScore::All)
        if (const character::CharacterTeam* team = score->CharacterTeam())
            m_finalScores[std::string(character::CharacterTeam::TypeName(team->Type()))] = score->Score();
    ShowResult();
}

float ResultScreen::Pay(const character::TeamScore* player) {
    product::DropArea* area = player ? player->CharacterDropArea() : nullptr;
    for (const auto& count : m_ItensQuantity)
        if (ItemCollectCount* c = count.Get()) c->SetQuantity(area);

    const int playerScore = player ? player->Score() : 0;
    const float income = m_IncomeUpgrade ? m_IncomeUpgrade->CurrentLevelValue() : 1.0f;
    // With an income value of 1.5 and a score of 8 the payout is 12; without a player score it is
    // 0 whatever the income.
    const float payout = income * static_cast<float>(playerScore);
    if (platform::TextLabel* label = m_PayoutLabel.Get()) label->SetText(PayoutText::Of(payout));
    return payout;
}

void ResultScreen::Record(float payout, bool win, int playerScore) {
    m_paid = payout;
    m_win = win;
    m_playerScore = playerScore;
    MatchRecord::Save(payout, win);
    // Set after the result fields and before the event, so listeners see HasCounted together with
    // the final pay, and a further Settle in this enabling returns early.
    m_counted = true;
    OnCounted.Invoke();
}

}  // namespace com::zarvo::cartbrawl::ui
