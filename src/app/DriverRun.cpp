#include "app/DriverRun.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "app/DriverClock.h"
#include "app/DriverCommands.h"
#include "app/DriverInput.h"
#include "app/DriverLog.h"
#include "app/DriverSession.h"
#include "app/WindowedRun.h"
#include "platform/engine/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/inspect/Inspector.h"

namespace app {
namespace {

/// Headless frames are all this long, so a seeded session replays exactly.
constexpr float c_HeadlessFrame = 1.0f / 60.0f;

/// Keeps standard output for the replies alone: whatever else the process prints there
/// (a library, a stray printf) lands on standard error instead.
class ReplyChannel {
public:
    ReplyChannel() {
        std::fflush(stdout);
        const int replies = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        m_out = replies >= 0 ? fdopen(replies, "w") : nullptr;
    }
    ~ReplyChannel() {
        if (m_out) std::fclose(m_out);
    }
    ReplyChannel(const ReplyChannel&) = delete;
    ReplyChannel& operator=(const ReplyChannel&) = delete;

    bool Open() const { return m_out != nullptr; }
    void Write(const std::string& line) {
        std::fputs(line.c_str(), m_out);
        std::fputc('\n', m_out);
        std::fflush(m_out);
    }

private:
    std::FILE* m_out = nullptr;
};

/// Commands between the window's frames.
class WindowedDriver : public FrameHooks {
public:
    explicit WindowedDriver(DriverSession& session) : m_session(session) {}

    bool BeforeFrame(float dt) override {
        std::string line;
        while (!m_session.Busy() && !m_session.Ended() && m_input.Next(line)) m_session.HandleLine(line);
        if (!m_session.Busy() && (m_session.Ended() || m_input.Ended())) return false;
        m_session.BeforeFrame(dt);
        return true;
    }
    void AfterFrame(const std::function<std::string(const std::string&)>& screenshot) override {
        m_session.AfterFrame(DriverFrame{screenshot});
    }

private:
    DriverSession& m_session;
    DriverInput& m_input = *new DriverInput();  // lives until the process ends (its thread may still read)
};

}  // namespace

int RunDriver(platform::Engine& engine, const CommandLine& options, const std::filesystem::path& contentDir) {
    ReplyChannel replies;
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
    const platform::Inspector inspector(platform::TypeRegistry::Global(), engine.GetWorld(), contentDir);
    DriverCommands commands({engine, inspector, log, clock, input->Scripted(), !options.headless});
    DriverSession session(commands, [&replies](const std::string& line) { replies.Write(line); });

    if (!options.headless) {
        WindowedDriver hooks(session);
        return RunWindowed(engine, options, &hooks);
    }
    std::string line;
    while (!session.Ended() && std::getline(std::cin, line)) {
        session.HandleLine(line);
        while (session.Busy()) {
            session.BeforeFrame(c_HeadlessFrame);
            engine.Frame(c_HeadlessFrame);
            session.AfterFrame(DriverFrame{});
        }
    }
    return 0;
}

}  // namespace app
