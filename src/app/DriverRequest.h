#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace app {

/// One driver command line, with typed access to its arguments. A missing or mistyped
/// argument throws `DriverError` naming the command and the argument.
class DriverRequest {
public:
    /// `line` must be a JSON object with a string "cmd" (else `DriverError`).
    explicit DriverRequest(const nlohmann::json& line);

    const std::string& Command() const { return m_command; }
    const nlohmann::json& Json() const { return m_json; }

    /// Refuses arguments other than these (and "cmd").
    void Allow(std::initializer_list<std::string_view> names) const;
    bool Has(std::string_view name) const;
    const nlohmann::json* Find(std::string_view name) const;
    const nlohmann::json& Require(std::string_view name) const;

    std::optional<std::string> String(std::string_view name) const;
    std::optional<double> Number(std::string_view name) const;
    std::optional<long long> Integer(std::string_view name) const;
    std::optional<bool> Bool(std::string_view name) const;
    /// [x, y]
    std::optional<glm::vec2> Point(std::string_view name) const;

    std::string RequireString(std::string_view name) const;

    /// "cmd: message"
    [[noreturn]] void Fail(const std::string& message) const;

private:
    const nlohmann::json& m_json;
    std::string m_command;
};

}  // namespace app
