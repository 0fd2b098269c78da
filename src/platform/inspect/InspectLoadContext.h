#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/LoadContext.h"

namespace platform {

class World;

/// Decodes one value written from outside (the test driver's `set`) with the field's own
/// decoder. References resolve at once against the running world: `{"object": id}`,
/// `{"path": "Root/Child"}` (what reading a reference gives back) or null; assets and
/// templates load by path from `contentDir` (a plain string names an asset too).
/// `Fail` throws `DataError` with the message, prefixed with the nested field names.
class InspectLoadContext : public LoadContext {
public:
    InspectLoadContext(const TypeRegistry& registry, const World& world, std::filesystem::path contentDir);

    [[noreturn]] void Fail(std::string_view message) override;
    void DeferReference(const Json& value,
                        std::function<std::string(SceneObject& object, const TypeInfo* componentType)> apply) override;
    DataAsset& LoadAsset(const Json& value) override;
    Template& LoadTemplate(const Json& value) override;
    const TypeRegistry& Registry() const override { return m_registry; }
    void EnterField(std::string_view name) override { m_fields.emplace_back(name); }
    void LeaveField() override { m_fields.pop_back(); }

private:
    std::string PathName(const Json& value, const char* key);

    const TypeRegistry& m_registry;
    const World& m_world;
    std::filesystem::path m_contentDir;
    std::vector<std::string> m_fields;
};

}  // namespace platform
