/*
 * Turns an "ads" inspection command into calls on the installed simulated network. Settings are
 * applied first, then the action, and the state is read last, so the reply shows the result of
 * both.
 */
#include "platform/services/SimulatedAdNetworkCommands.h"

#include <nlohmann/json.hpp>

#include "platform/core/InspectCommands.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace platform {
namespace {
const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    return "";
}

// Returns an empty string on success, else the error text. An unknown "do" is refused after
// "settings" has taken effect, so those changes remain.
std::string Answer(const Json& command, Json& reply) {
    SimulatedAdNetwork* network = SimulatedAdNetwork::Installed();
    if (!network) return "the ad network in use is not the simulated one";
    if (command.contains("settings")) {
        if (!command["settings"].is_string()) return "\"settings\" takes a text KEY=VALUE,...";
        // Overrides are applied to a copy, so keys not named keep their current values.
        // `SetSettings` then restarts the random draws, even if only another key changed.
        SimulatedAdSettings s = network->Settings();
        if (std::string error = s.Apply(command["settings"].get<std::string>()); !error.empty()) return error;
        network->SetSettings(s);
    }
    if (command.contains("do")) {
        const std::string what = command["do"].is_string() ? command["do"].get<std::string>() : "";
        if (what == "close") network->Close();
        else if (what == "press_close") reply["pressed"] = network->UserClose();
        else if (what == "earn_reward") network->EarnReward();
        else return "\"do\" is one of close, press_close, earn_reward";
    }
    // Null when no ad is up. After "close" this is already null, while the `OnAdClosed` event
    // still waits for `Advance`.
    reply["showing"] = network->IsShowing() ? Json(FormatName(*network->ShowingFormat())) : Json();
    reply["elapsed"] = network->ShowingElapsed();
    reply["can_close"] = network->CanClose();
    reply["initializations"] = network->Initializations();
    reply["pending_initializations"] = network->PendingInitializations();
    reply["loads"] = network->LoadsRequested();
    reply["visible_banners"] = network->VisibleBanners();
    return {};
}
}  // namespace

void SimulatedAdNetworkCommands::Register() { InspectCommands::Register("ads", &Answer); }

}  // namespace platform
