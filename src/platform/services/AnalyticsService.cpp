#include "platform/services/AnalyticsService.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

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
struct SocialState {
    bool initialized = false;
    bool hold = false;
    int activations = 0;
    int initializations = 0;
    std::string file;
};
SocialState& S() {
    static SocialState s;
    return s;
}

void AppendLine(const std::string& file, const nlohmann::json& line) {
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app);
    if (!out) {
        Log::Warning("analytics: cannot write " + file);
        return;
    }
    out << line.dump() << '\n';
}

const char* StatusText(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "";
}

void Send(AnalyticsEvent e) {
    nlohmann::json line{{"kind", e.kind}, {"time", e.time}};
    if (!e.status.empty()) line["status"] = e.status;
    line[e.kind == "design" ? "id" : "name"] = e.name;
    AppendLine(A().file, line);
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
void AnalyticsService::Reset() {
    A().sent.clear();
    A().initialized = false;
}

bool SocialService::IsInitialized() { return S().initialized; }
void SocialService::Init(std::function<void()> onInitialized) {
    ++S().initializations;
    AppendLine(S().file, {{"kind", "init"}, {"time", Time::timeAsDouble()}});
    if (S().hold) return;
    S().initialized = true;
    if (onInitialized) onInitialized();
}
void SocialService::ActivateApp() {
    ++S().activations;
    AppendLine(S().file, {{"kind", "activate"}, {"time", Time::timeAsDouble()}});
}
int SocialService::Activations() { return S().activations; }
int SocialService::Initializations() { return S().initializations; }
void SocialService::SetHoldCompletion(bool hold) { S().hold = hold; }
void SocialService::SetOutputFile(std::string path) { S().file = std::move(path); }
void SocialService::Reset() {
    const std::string file = S().file;
    S() = SocialState{};
    S().file = file;
}

}  // namespace platform
