#pragma once
#include "app/CommandLine.h"

namespace app {
/// Runs the game as the options say; returns the process exit code.
int Run(const CommandLine& options);
}  // namespace app
