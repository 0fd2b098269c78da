#include "cartbrawl/ui/MatchRecord.h"

#include "cartbrawl/core/MatchEndSave.h"

namespace com::zarvo::cartbrawl::ui {

void MatchRecord::Save(float payout, bool win) {
    // Pay, the end event (naming the level by the matches finished before this one), then
    // the count raised by one, stopping at the largest int: one save, so a kill between them
    // cannot leave the match paid but not counted.
    core::MatchEndSave::Commit(payout, win);
}

}  // namespace com::zarvo::cartbrawl::ui
