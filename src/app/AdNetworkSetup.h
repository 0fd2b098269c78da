#pragma once
#include <string>

namespace app {

struct CommandLine;

/// Installs the local ad network of a run: the content's "SimulatedAdNetwork" settings,
/// then `--ads`, seeded by `--seed`. In a window a person closes the ads (the card is drawn);
/// otherwise they close themselves at their end.
class AdNetworkSetup {
public:
    static constexpr const char* c_SettingsResource = "SimulatedAdNetwork";
    /// Empty on success, else what is wrong with `--ads`.
    static std::string Install(const CommandLine& options, bool personAtTheScreen);
};

}  // namespace app
