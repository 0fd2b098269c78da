/*
 * Stands in for a social service with one process-wide state. Starting and activating are counted
 * and appended as JSON lines to the chosen file, and initialisation completes within the call
 * unless held.
 */
#include "platform/services/SocialService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/services/JsonLines.h"

namespace platform {
namespace {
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

void Record(const char* kind) {
    AppendJsonLine(S().file, nlohmann::json{{"kind", kind}, {"time", Time::timeAsDouble()}}.dump());
}
}  // namespace

bool SocialService::IsInitialized() { return S().initialized; }
void SocialService::Init(std::function<void()> onInitialized) {
    ++S().initializations;
    Record("init");
    // A held call is counted and recorded, but its callback is not kept: lifting the hold
    // completes nothing, and `Init` must be called again.
    if (S().hold) return;
    S().initialized = true;
    if (onInitialized) onInitialized();
}
void SocialService::ActivateApp() {
    ++S().activations;
    Record("activate");
}
int SocialService::Activations() { return S().activations; }
int SocialService::Initializations() { return S().initializations; }
void SocialService::SetHoldCompletion(bool hold) { S().hold = hold; }
void SocialService::SetOutputFile(std::string path) { S().file = std::move(path); }
void SocialService::Reset() {
    // The output path survives a reset, so later records go to the same file.
    const std::string file = S().file;
    S() = SocialState{};
    S().file = file;
}

}  // namespace platform
