/*
 * Layers the ad settings from weakest to strongest (defaults, authored content, run options,
 * `--ads`) and installs the network only once they are accepted.
 */
#include "app/AdNetworkSetup.h"

#include <memory>

#include "app/CommandLine.h"
#include "platform/data/Resources.h"
#include "platform/services/AdOverlayPresenter.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedAdNetworkCommands.h"
#include "platform/services/SimulatedAdNetworkSettings.h"

namespace app {

std::string AdNetworkSetup::Install(const CommandLine& options, bool personAtTheScreen) {
    platform::SimulatedAdSettings settings;
    if (const auto* authored = platform::Resources::Load<platform::SimulatedAdNetworkSettings>(c_SettingsResource))
        settings = authored->Settings();
    settings.autoClose = !personAtTheScreen;
    settings.seed = options.seed.value_or(0);
    // Applied last, so what `--ads` sets wins; an error returns before anything is installed.
    if (options.ads)
        if (std::string error = settings.Apply(*options.ads); !error.empty()) return "--ads: " + error;
    platform::SimulatedAdNetwork& network = platform::SimulatedAdNetwork::InstallNew(settings);
    platform::SimulatedAdNetworkCommands::Register();
    // Drawing depends on the window alone: windowed autoplay shows the card although its ads close
    // themselves.
    if (!options.headless) network.SetPresenter(std::make_unique<platform::AdOverlayPresenter>());
    return {};
}

}  // namespace app
