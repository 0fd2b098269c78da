// The driver in the browser: the page's script sends one JSON command at a time
// (`cartbrawl.driver(line)`), the reply goes back to it as one JSON line. Commands are
// handled between the page's frames, as in a desktop window; the finger stays the player's.
#include "app/DriverRun.h"

#include <emscripten.h>

#include <deque>
#include <string>

#include "app/DriverClock.h"
#include "app/DriverCommands.h"
#include "app/DriverLog.h"
#include "app/DriverSession.h"
#include "app/WindowedRun.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/inspect/Inspector.h"

namespace app {
namespace {

std::deque<std::string>& Waiting() {
    static std::deque<std::string> lines;
    return lines;
}

// EM_ASM names its arguments $0, $1...: JavaScript, not C++ identifiers.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
void ReplyToPage(const std::string& line) {
    EM_ASM({ Module.driverReply(UTF8ToString($0)); }, line.c_str());
}

class PageHooks : public FrameHooks {
public:
    explicit PageHooks(DriverSession& session) : m_session(session) {}

    bool BeforeFrame(float dt) override {
        auto& lines = Waiting();
        while (!m_session.Busy() && !lines.empty()) {
            const std::string line = std::move(lines.front());
            lines.pop_front();
            m_session.HandleLine(line);
        }
        m_session.BeforeFrame(dt);
        return true;  // `quit` leaves the page running: closing the tab ends it
    }
    void AfterFrame(const std::function<std::string(const std::string&)>& screenshot) override {
        m_session.AfterFrame(DriverFrame{screenshot});
    }

private:
    DriverSession& m_session;
};

}  // namespace

int RunDriver(platform::Engine& engine, const CommandLine& options, const std::filesystem::path& contentDir) {
    auto* input = engine.FindSystem<platform::InputSystem>();
    if (!input) {
        std::fputs("cartbrawl: --driver needs the input system\n", stderr);
        return 1;
    }
    // All of it lives as long as the page: its frames go on after this call.
    auto* log = new DriverLog(engine);
    auto* clock = new DriverClock();
    if (options.clock) clock->Set(*options.clock);
    auto* inspector = new platform::Inspector(platform::TypeRegistry::Global(), engine.GetWorld(), contentDir);
    auto* commands = new DriverCommands({engine, *inspector, *log, *clock, input->Scripted(), true});
    auto* session = new DriverSession(*commands, ReplyToPage);
    auto* hooks = new PageHooks(*session);
    return RunWindowed(engine, options, hooks);
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE void cartbrawl_driver_send(const char* line) { app::Waiting().emplace_back(line); }
