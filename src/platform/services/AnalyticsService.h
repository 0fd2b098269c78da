#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

/// One event handed to the analytics service.
struct AnalyticsEvent {
    std::string kind;    // "progression" or "design"
    std::string status;  // "start", "complete", "fail" for progression events, else empty
    std::string name;    // progression name or design event id
    double time = 0.0;   // game time when it was sent
};

/// The game analytics service, realised locally: every event is appended as one JSON line
/// to a file in the data folder (when one is set) and kept in memory for tests.
class AnalyticsService {
public:
    static void Initialize();
    static bool IsInitialized();
    static void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    static void DesignEvent(std::string_view eventId);

    /// The file that receives the JSON lines (`analytics.jsonl` in the data folder);
    /// empty keeps events in memory only.
    static void SetOutputFile(std::string path);
    static const std::vector<AnalyticsEvent>& Sent();
    /// Forgets the events kept in memory and the initialised flag (tests).
    static void Reset();
};

}  // namespace platform
