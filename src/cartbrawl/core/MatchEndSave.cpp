/*
 * Groups the payout and the match count into one store batch, which must be opened before the
 * first write because RaiseGamesPlayed calls Save itself.
 */
#include "cartbrawl/core/MatchEndSave.h"

#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/services/AnalyticsHelper.h"
#include "platform/services/PreferenceStore.h"

namespace com::zarvo::cartbrawl::core {

bool MatchEndSave::Commit(float payout, bool win) {
    platform::PreferenceStore::Batch batch;
    Wallet::AddCurrency(Currency::MONEY, payout);
    AnalyticsHelper::GameEnd(win);
    PlayerData::RaiseGamesPlayed();
    return batch.Commit();
}

}  // namespace com::zarvo::cartbrawl::core
