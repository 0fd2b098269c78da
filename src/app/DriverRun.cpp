/*
 * Connects the engine, the command set and a session, then lets either a window or standard input
 * drive them. Setup that fails returns 1 before a command is read. With a window, the windowed run
 * owns the frame loop and reaches the session through the hooks. Headless, the loop here blocks on
 * the next line and runs frames only while the session has a task pending, so no game time passes
 * between commands.
 */
#include "app/DriverRun.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/DriverClock.h"
#include "app/DriverCommands.h"
#include "app/DriverLog.h"
#include "app/DriverReplyChannel.h"
#include "app/DriverSession.h"
#include "app/DriverWindowHooks.h"
#include "app/WindowedRun.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/inspect/Inspector.h"

namespace app {
namespace {
/// Headless frames are all this long, so a seeded session replays exactly.
constexpr float c_HeadlessFrame = 1.0f / 60.0f;
}  // namespace

int RunDriver(platform::Engine& engine, const CommandLine& options, const std::filesystem::path& contentDir) {
    DriverReplyChannel replies;
    if (!replies.Open()) {
        std::fputs("cartbrawl: --driver cannot keep standard output for its replies\n", stderr);
        return 1;
    }
    auto* input = engine.FindSystem<platform::InputSystem>();
    if (!input) {
        std::fputs("cartbrawl: --driver needs the input system\n", stderr);
        return 1;
    }
    DriverLog log(engine);
    DriverClock clock;
    if (options.clock) clock.Set(*options.clock);
    const platform::Inspector inspector(platform::TypeRegistry::Global(), engine.GetWorld(), contentDir);
    DriverCommands commands({engine, inspector, log, clock, input->Scripted(), !options.headless});
    // The writer holds the reply channel by reference, which is sound because the channel is
    // declared first and so destroyed last.
    DriverSession session(commands, [&replies](const std::string& line) { replies.Write(line); });

    if (!options.headless) {
        DriverWindowHooks hooks(session);
        return RunWindowed(engine, options, &hooks);
    }
    std::string line;
    while (!session.Ended() && std::getline(std::cin, line)) {
        session.HandleLine(line);
        while (session.Busy()) {
            session.BeforeFrame(c_HeadlessFrame);
            engine.Frame(c_HeadlessFrame);
            // An empty frame has no screenshot function, so a screenshot command gets an error
            // reply here.
            session.AfterFrame(DriverFrame{});
        }
    }
    return 0;
}

}  // namespace app
