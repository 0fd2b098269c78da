#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class TeamScore;
}
namespace com::zarvo::cartbrawl::data {
class UpgradeData;
}
namespace com::zarvo::cartbrawl::product {
class GrabbableProduct;
}

namespace com::zarvo::cartbrawl::ui {

class ItemCollectCount;

/// What the two result screens share: they show, pay and count once per enabling, and only
/// once the score is final. Products thrown into a drop area at the end still land and
/// count up to a second later, so the screen waits for those in flight when it opens.
/// Both pay the player's team score times the income upgrade and tally its products.
class ResultScreen : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// The longest a product thrown into a drop area takes to be counted.
    static constexpr float c_SettleSeconds = 1.0f;

    /// Raised once the screen has ranked, paid and counted the match.
    platform::Event<> OnCounted;

    /// Whether this enabling has shown its result (and paid and counted).
    bool HasCounted() const { return m_counted; }
    /// The money this enabling paid, and whether it counted as a win.
    float Paid() const { return m_paid; }
    bool Win() const { return m_win; }
    /// The player team's score the result was taken from (0 when there was none).
    int PlayerScore() const { return m_playerScore; }
    /// Every team's score as the result took it, by team name ("Team2"). Read later, a
    /// score would already use the next match's multiplier.
    const std::map<std::string, int>& FinalScores() const { return m_finalScores; }

    /// The player team's score: `authored` when set, else the score of the player's
    /// character's team. Null, with an error naming the scene and `who`, when neither exists.
    static character::TeamScore* FindPlayerScore(character::TeamScore* authored, const char* who);
    /// Whether any product is still on its way into a drop area.
    static bool ProductsInFlight();

    void OnEnable() override;

    platform::Ref<character::TeamScore> m_PlayerScore;
    std::vector<platform::Ref<ItemCollectCount>> m_ItensQuantity;
    data::UpgradeData* m_IncomeUpgrade = nullptr;
    /// Shows the money paid ("+ $ 12"); optional.
    platform::Ref<platform::TextLabel> m_PayoutLabel;

protected:
    /// Shows the result and pays: called once per enabling, with the score final.
    virtual void ShowResult() = 0;
    /// Tallies the products `player`'s team delivered and shows its pay, which it returns:
    /// the score times the income upgrade (1 without one); 0 without a score.
    float Pay(const character::TeamScore* player);
    /// Saves the match (pay, analytics, count) and remembers what was paid.
    void Record(float payout, bool win, int playerScore);

private:
    platform::Sequence WaitForLandings(std::vector<platform::Ref<product::GrabbableProduct>> inFlight);
    void Settle();

    bool m_counted = false;
    float m_paid = 0.0f;
    bool m_win = false;
    int m_playerScore = 0;
    std::map<std::string, int> m_finalScores;
};

}  // namespace com::zarvo::cartbrawl::ui
