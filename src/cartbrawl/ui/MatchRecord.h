#pragma once

namespace com::zarvo::cartbrawl::ui {

/// Writes what a finished match leaves behind, in this order: the payout into the wallet,
/// the end event to analytics, then one more finished match. The one place that saves at
/// the end of a match, so the writes can be committed together.
class MatchRecord {
public:
    MatchRecord() = delete;

    static void Save(float payout, bool win);
};

}  // namespace com::zarvo::cartbrawl::ui
