#pragma once
#include <filesystem>

#include "app/CommandLine.h"

namespace platform {
class Engine;
}

namespace app {

/// `cartbrawl --driver`: reads one JSON command per line on standard input and answers
/// each with one JSON line on standard output, headless (frames run only when a command
/// asks) or in the window (frames run in real time, commands between them). Nothing else
/// reaches standard output. Ends with 0 at the end of input or on `quit`.
int RunDriver(platform::Engine& engine, const CommandLine& options, const std::filesystem::path& contentDir);

}  // namespace app
