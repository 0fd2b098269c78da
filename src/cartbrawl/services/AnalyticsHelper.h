#pragma once

/// Turns three moments of a match into analytics events: start, end (won or lost) and extra
/// time. The level number is the finished-match count plus one.
class AnalyticsHelper {
public:
    static void GameStart();
    static void GameEnd(bool win);
    static void ExtraTime();
};
