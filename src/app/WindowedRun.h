#pragma once
#include "app/CommandLine.h"

namespace platform {
class Engine;
}

namespace app {

/// Plays `engine` (installed, content loaded) in a window until it is closed, `--frames`
/// have run, or the `--screenshot` frame was saved. Returns the exit code; without a
/// display it says so in one line and returns 1.
int RunWindowed(platform::Engine& engine, const CommandLine& options);

}  // namespace app
