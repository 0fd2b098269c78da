#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::json;

/// One step from a document's root towards a value: a member key or a list index.
using JsonPathStep = std::variant<std::string, std::size_t>;
/// A member key as it is, a list index as "[3]".
std::string JsonPathStepName(const JsonPathStep& step);

/// A settings file that must hold one JSON object. False, with "<file>: cannot be read" or
/// "<file>: not a JSON object" in `error`, when it does not.
bool ReadJsonObject(const std::filesystem::path& file, Json& doc, std::string& error);
/// A settings object's optional whole-number member: left as it is when absent; false, with
/// "<file>: \"<field>\" must be <what> from <low> to <high>" in `error`, when out of range.
bool ReadWholeNumber(const Json& doc, const char* field, int low, int high, std::string_view what, int& out,
                     const std::string& file, std::string& error);

/// A content file parsed into JSON. Malformed text fails with the line, column and byte
/// of the fault; a key repeated inside one object is remembered
/// so the loader that knows the file's layout can say which object and field it is in.
class JsonDocument {
public:
    struct DuplicateKey {
        std::vector<JsonPathStep> path;  // from the root to the object holding the key
        std::string key;
        std::size_t line = 0;
        std::size_t column = 0;
        std::size_t byte = 0;
        /// "duplicate key \"k\" at line L, column C (byte B)"
        std::string Describe() const;
    };

    /// Throws `DataError` "<file>: malformed JSON at line L, column C (byte B): <why>".
    static JsonDocument Parse(std::string_view text, std::string file);
    /// Throws `DataError` "<file>: file not found" or "<file>: cannot read ..." as well.
    static JsonDocument Load(const std::filesystem::path& path, std::string file);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    const Json& Root() const { return *m_root; }
    /// The name errors use for this file ("scenes/Demo.json").
    const std::string& File() const { return m_file; }
    const std::optional<DuplicateKey>& Duplicate() const { return m_duplicate; }

private:
    JsonDocument();
    std::unique_ptr<Json> m_root;
    std::string m_file;
    std::optional<DuplicateKey> m_duplicate;
};

}  // namespace platform
