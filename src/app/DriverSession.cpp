/*
 * Turns a command line into a reply line, at once or after some frames. HandleLine parses and runs
 * the command; if that yields no task the reply goes out directly, otherwise the task is kept and
 * the calls around each frame move it along until FinishIfDone answers. Errors thrown while a line
 * is handled become failure replies.
 */
#include "app/DriverSession.h"

#include <nlohmann/json.hpp>

#include "app/DriverError.h"
#include "app/DriverRequest.h"

namespace app {
namespace {
/// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string ParseMessage(const std::string& what) {
    const std::size_t end = what.find("] ");
    return what.rfind("[json.exception", 0) == 0 && end != std::string::npos ? what.substr(end + 2) : what;
}

bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

DriverSession::DriverSession(DriverCommands& commands, Writer writer) : m_commands(commands), m_write(std::move(writer)) {}

std::string DriverSession::Success(const nlohmann::json& values) {
    // Joined by hand because a plain JSON object sorts its keys: "frame" would come before "ok".
    // An empty object gives just {"ok":true}.
    std::string out = "{\"ok\":true";
    for (auto it = values.begin(); it != values.end(); ++it) {
        out += ",";
        out += nlohmann::json(it.key()).dump();
        out += ":";
        // Invalid UTF-8 is replaced here, where the default handler would throw.
        out += it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return out + "}";
}

std::string DriverSession::Failure(const std::string& error) {
    // One line, whatever the message held.
    std::string flat = error;
    for (char& c : flat)
        if (c == '\n' || c == '\r') c = ' ';
    return "{\"ok\":false,\"error\":" + nlohmann::json(flat).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
}

void DriverSession::HandleLine(const std::string& line) {
    if (Blank(line)) return;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error& e) {
        m_write(Failure("not JSON: " + ParseMessage(e.what())));
        return;
    }
    try {
        const DriverRequest request(parsed);
        nlohmann::json reply = nlohmann::json::object();
        std::unique_ptr<DriverTask> task = m_commands.Run(request, reply);
        // Comes after Run, so a quit that throws does not end the session.
        if (m_commands.IsQuit(request)) m_ended = true;
        if (!task) {
            m_write(Success(reply));
            return;
        }
        m_task = std::move(task);
        // A task may be done before a frame has run, such as a step of zero frames, and is then
        // answered here.
        FinishIfDone();
    } catch (const DriverError& e) {
        m_write(Failure(e.what()));
    } catch (const nlohmann::json::exception& e) {
        m_write(Failure(ParseMessage(e.what())));
    }
}

void DriverSession::BeforeFrame(float dt) {
    if (m_task) m_task->BeforeFrame(dt);
}

void DriverSession::AfterFrame(const DriverFrame& frame) {
    if (!m_task) return;
    m_task->AfterFrame(frame);
    FinishIfDone();
}

void DriverSession::FinishIfDone() {
    if (!m_task || !m_task->Done()) return;
    // Moving the task out clears Busy before the reply is written and frees the task on either
    // return.
    const std::unique_ptr<DriverTask> task = std::move(m_task);
    if (std::string error = task->Error(); !error.empty()) {
        m_write(Failure(error));
        return;
    }
    nlohmann::json reply = nlohmann::json::object();
    task->Reply(reply);
    m_write(Success(reply));
}

}  // namespace app
