#include "cartbrawl/ui/MatchRecord.h"

#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Currency.h"
#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/services/AnalyticsHelper.h"

namespace com::zarvo::cartbrawl::ui {

void MatchRecord::Save(float payout, bool win) {
    Wallet::AddCurrency(Currency::MONEY, payout);
    // The end event names the level by the matches finished before this one.
    AnalyticsHelper::GameEnd(win);
    PlayerData::SetGamesPlayed(PlayerData::GamesPlayed() + 1);
}

}  // namespace com::zarvo::cartbrawl::ui
