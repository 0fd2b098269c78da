#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonDocument.h"
#include "platform/data/LoadContext.h"

namespace platform {

/// Where in the content a value is being loaded; every load error starts with it:
/// "scenes/Demo.json: object 3, component BoxCollider, field m_Size: ...".
struct ErrorLocation {
    std::string file;
    std::string object;     // "object 3", or "object 7, template object 2"
    std::string component;  // "component BoxCollider", or "asset type CharacterTeam"
    std::vector<std::string> fields;

    std::string Format(std::string_view message) const;
};

/// The loading context shared by the content loaders: error locations, data assets and
/// templates by path (relative to one content folder), and the type registry. References
/// to scene objects are refused here; the object-list builder takes them.
class ContentContext : public LoadContext {
public:
    ContentContext(std::filesystem::path contentDir, std::string file);

    [[noreturn]] void Fail(std::string_view message) override;
    void DeferReference(const Json& value,
                        std::function<std::string(SceneObject&, const TypeInfo*)> apply) override;
    DataAsset& LoadAsset(const Json& value) override;
    Template& LoadTemplate(const Json& value) override;
    const TypeRegistry& Registry() const override;
    void EnterField(std::string_view name) override;
    void LeaveField() override;

    const std::filesystem::path& ContentDir() const { return m_contentDir; }
    ErrorLocation& Location() { return m_where; }
    const ErrorLocation& Location() const { return m_where; }
    /// Fails, pointing at the repeated key's fields, when `doc` repeats a key in one object.
    void FailOnDuplicateKey(const JsonDocument& doc);
    /// Sets where errors point, leaving no field open.
    void At(std::string file, std::string object = {}, std::string component = {});

private:
    std::string PathValue(const Json& value, std::string_view key, std::string_view what);

    std::filesystem::path m_contentDir;
    ErrorLocation m_where;
};

}  // namespace platform
