/*
 * Reads a command's arguments from its JSON object and turns a missing or mistyped one into a
 * DriverError. The constructor settles the command name first, since Fail puts it in front of
 * later messages. The typed getters share one pattern: an absent argument gives an empty optional,
 * a wrong type throws. Callers may therefore dereference a result once they know the argument is
 * there.
 */
#include "app/DriverRequest.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/DriverError.h"

namespace app {

DriverRequest::DriverRequest(const nlohmann::json& line) : m_json(line) {
    if (!line.is_object()) throw DriverError("a command is a JSON object such as {\"cmd\": \"scene\"}, got " + line.dump());
    auto cmd = line.find("cmd");
    if (cmd == line.end()) throw DriverError("missing \"cmd\" (the command's name)");
    if (!cmd->is_string()) throw DriverError("\"cmd\" must be a string, got " + cmd->dump());
    m_command = cmd->get<std::string>();
}

void DriverRequest::Fail(const std::string& message) const { throw DriverError(m_command + ": " + message); }

// Makes a misspelt argument an error instead of ignoring it: "second" sent to a drag is refused.
void DriverRequest::Allow(std::initializer_list<std::string_view> names) const {
    for (auto it = m_json.begin(); it != m_json.end(); ++it) {
        if (it.key() == "cmd") continue;
        if (std::find(names.begin(), names.end(), it.key()) == names.end()) Fail("unknown argument \"" + it.key() + "\"");
    }
}

bool DriverRequest::Has(std::string_view name) const { return Find(name) != nullptr; }

// An argument set to null still counts as present, so the typed getters reject it rather than
// treat it as absent.
const nlohmann::json* DriverRequest::Find(std::string_view name) const {
    auto it = m_json.find(name);
    return it == m_json.end() ? nullptr : &*it;
}

const nlohmann::json& DriverRequest::Require(std::string_view name) const {
    const nlohmann::json* v = Find(name);
    if (!v) Fail("missing \"" + std::string(name) + "\"");
    return *v;
}

std::optional<std::string> DriverRequest::String(std::string_view name) const {
    const nlohmann::json* v = Find(name);
    if (!v) return std::nullopt;
    if (!v->is_string()) Fail("\"" + std::string(name) + "\" must be a string, got " + v->dump());
    return v->get<std::string>();
}

std::optional<double> DriverRequest::Number(std::string_view name) const {
    const nlohmann::json* v = Find(name);
    if (!v) return std::nullopt;
    // The type test comes first because get<double> on a string would throw the JSON library's own
    // exception, not a DriverError.
    if (!v->is_number() || !std::isfinite(v->get<double>()))
        Fail("\"" + std::string(name) + "\" must be a number, got " + v->dump());
    return v->get<double>();
}

std::optional<long long> DriverRequest::Integer(std::string_view name) const {
    const nlohmann::json* v = Find(name);
    if (!v) return std::nullopt;
    // Goes by how the number was written: 5 passes, 5.0 is refused.
    if (!v->is_number_integer()) Fail("\"" + std::string(name) + "\" must be a whole number, got " + v->dump());
    return v->get<long long>();
}

std::optional<bool> DriverRequest::Bool(std::string_view name) const {
    const nlohmann::json* v = Find(name);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) Fail("\"" + std::string(name) + "\" must be true or false, got " + v->dump());
    return v->get<bool>();
}

std::optional<glm::vec2> DriverRequest::Point(std::string_view name) const {
    const nlohmann::json* v = Find(name);
    if (!v) return std::nullopt;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        Fail("\"" + std::string(name) + "\" must be a screen point [x, y], got " + v->dump());
    return glm::vec2((*v)[0].get<float>(), (*v)[1].get<float>());
}

std::string DriverRequest::RequireString(std::string_view name) const {
    // Throws when the argument is absent, so the dereference below has a value.
    Require(name);
    return *String(name);
}

}  // namespace app
