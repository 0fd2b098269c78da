/*
 * Reports the start and the end of a match twice, once under the active scene's name and once
 * under the level number, so that either can be used to group results. Each report is a
 * progression event followed by a design event and a log line with the same text.
 */
#include "cartbrawl/services/AnalyticsHelper.h"

#include <fmt/format.h>
#include <string>

#include "cartbrawl/core/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/AnalyticsService.h"

using platform::AnalyticsService;
using platform::ProgressionStatus;

namespace {
// Counted in 64 bits: the largest stored count still names a level.
std::string LevelNumber() {
    // Widening comes before the addition, so a count of 2147483647 gives 2147483648 instead of
    // overflowing an int.
    return std::to_string(static_cast<long long>(com::zarvo::cartbrawl::PlayerData::GamesPlayed()) + 1);
}
}  // namespace

// After four finished matches the second report reads "GameStart:Level5".
void AnalyticsHelper::GameStart() {
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    const std::string level = LevelNumber();
    AnalyticsService::ProgressionEvent(ProgressionStatus::Start, scene);
    AnalyticsService::DesignEvent("GameStart:" + scene);
    platform::Log::Info("[Analytics] GameStart:" + scene);
    AnalyticsService::ProgressionEvent(ProgressionStatus::Start, level);
    AnalyticsService::DesignEvent(fmt::format("GameStart:Level{0}", level));
    platform::Log::Info(fmt::format("[Analytics] GameStart:Level{0}", level));
}

// The level is read at the moment of the call, so it matches the one sent by GameStart only while
// the finished-match count has not changed in between.
void AnalyticsHelper::GameEnd(bool win) {
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    const std::string level = LevelNumber();
    const std::string result = win ? "Win" : "Lose";
    const ProgressionStatus status = win ? ProgressionStatus::Complete : ProgressionStatus::Fail;
    AnalyticsService::ProgressionEvent(status, scene);
    AnalyticsService::DesignEvent("GameEnd:" + scene + ":" + result);
    platform::Log::Info("[Analytics] GameEnd:" + scene + ":" + result);
    AnalyticsService::ProgressionEvent(status, level);
    AnalyticsService::DesignEvent(fmt::format("GameEnd:Level{0}:{1}", level, result));
    platform::Log::Info(fmt::format("[Analytics] GameEnd:Level{0}:{1}", level, result));
}

void AnalyticsHelper::ExtraTime() {
    AnalyticsService::DesignEvent("ExtraTime:" + platform::SceneManager::ActiveSceneName());
}
