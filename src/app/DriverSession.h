#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/DriverCommands.h"
#include "app/DriverTask.h"

namespace app {

/// One driver conversation: a command line in, exactly one JSON line out. A command that
/// takes frames stays pending while the caller runs them (`BeforeFrame`, a frame,
/// `AfterFrame`); its reply goes out once it is done. Bad lines are refused with an error
/// reply and the session goes on.
class DriverSession {
public:
    using Writer = std::function<void(const std::string& line)>;

    DriverSession(DriverCommands& commands, Writer writer);

    /// Handles one input line (blank lines are skipped). Only while not `Busy`.
    void HandleLine(const std::string& line);
    bool Busy() const { return m_task != nullptr; }
    /// `quit` was received.
    bool Ended() const { return m_ended; }

    void BeforeFrame(float dt);
    void AfterFrame(const DriverFrame& frame);

    /// `{"ok":true,...}` with "ok" first, then the reply's values.
    static std::string Success(const nlohmann::json& values);
    static std::string Failure(const std::string& error);

private:
    void FinishIfDone();

    DriverCommands& m_commands;
    Writer m_write;
    std::unique_ptr<DriverTask> m_task;
    bool m_ended = false;
};

}  // namespace app
