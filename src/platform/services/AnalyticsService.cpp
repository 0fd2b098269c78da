/*
 * Stamps each progression or design event with the game time, appends it to the output file as a
 * JSON line and then keeps it in memory. The static methods share one state object, created on
 * first use. Events are recorded whether or not Initialize has run.
 */
#include "platform/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/services/JsonLines.h"

namespace platform {
namespace {
struct AnalyticsState {
    bool initialized = false;
    std::string file;
    std::vector<AnalyticsEvent> sent;
};
AnalyticsState& A() {
    static AnalyticsState s;
    return s;
}
const char* StatusText(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enum; Send then leaves the status key out.
    return "";
}

void Send(AnalyticsEvent e) {
    nlohmann::json line{{"kind", e.kind}, {"time", e.time}};
    if (!e.status.empty()) line["status"] = e.status;
    // The key depends on the kind: a design event "shop:open" is written with "id", a progression
    // with "name".
    line[e.kind == "design" ? "id" : "name"] = e.name;
    AppendJsonLine(A().file, line.dump());
    // Must come last, because the move empties the event.
    A().sent.push_back(std::move(e));
}
}  // namespace

void AnalyticsService::Initialize() { A().initialized = true; }
bool AnalyticsService::IsInitialized() { return A().initialized; }

void AnalyticsService::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Send({"progression", StatusText(status), std::string(progression), Time::timeAsDouble()});
}
void AnalyticsService::DesignEvent(std::string_view eventId) {
    Send({"design", "", std::string(eventId), Time::timeAsDouble()});
}
void AnalyticsService::SetOutputFile(std::string path) { A().file = std::move(path); }
const std::vector<AnalyticsEvent>& AnalyticsService::Sent() { return A().sent; }
// The output file stays set, so later events still go to it.
void AnalyticsService::Reset() {
    A().sent.clear();
    A().initialized = false;
}

}  // namespace platform
