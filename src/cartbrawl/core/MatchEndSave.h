#pragma once

namespace com::zarvo::cartbrawl::core {

/// What the end of a match stores, in the result screen's order: the payout into the
/// wallet, the analytics end event (which names the level by the count before it rises),
/// then the finished-match count raised by one. The store's writes between them are one
/// save, so a kill or a failed write leaves both the payout and the count or neither:
/// a match is never paid without being counted, nor counted without being paid.
class MatchEndSave {
public:
    MatchEndSave() = delete;

    /// Pays `payout` (MONEY), sends the end event, counts the match; false when the one
    /// save failed (logged; the values stay in memory for the next save).
    static bool Commit(float payout, bool win);
};

}  // namespace com::zarvo::cartbrawl::core
