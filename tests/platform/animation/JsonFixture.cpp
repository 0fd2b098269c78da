/*
 * Decodes asset JSON for tests by looking up each member in the type registry and letting that
 * field's loader write into the asset. LoadAssetFile reads the text and passes it to
 * LoadAssetFields, which keeps the field path up to date around each load. Fail turns that path
 * into the prefix of the error it throws.
 */
#include "JsonFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DataError.h"
#include "platform/data/TypeRegistry.h"

namespace test {

void JsonFixture::Fail(std::string_view message) {
    std::string where;
    // Joins the path with dots, so entries a and b give "a.b: message"; an empty path gives ":
    // message".
    for (const auto& p : m_path) where += (where.empty() ? "" : ".") + p;
    throw platform::DataError(where + ": " + std::string(message));
}

void JsonFixture::DeferReference(const platform::Json&, std::function<std::string(platform::SceneObject&, const platform::TypeInfo*)>) {
    Fail("references are not available here");
}
platform::DataAsset& JsonFixture::LoadAsset(const platform::Json&) {
    // Fail does not return, so no asset reference has to be produced here.
    JsonFixture::Fail("assets are not available here");
}
platform::Template& JsonFixture::LoadTemplate(const platform::Json&) {
    JsonFixture::Fail("templates are not available here");
}
const platform::TypeRegistry& JsonFixture::Registry() const { return platform::TypeRegistry::Global(); }

void JsonFixture::WithJson(const std::string& text, const std::function<void(const platform::Json&)>& use) {
    use(platform::Json::parse(text));
}

void JsonFixture::LoadAssetFields(platform::DataAsset& asset, const std::string& typeName, const std::string& text) {
    const platform::TypeInfo* type = platform::TypeRegistry::Global().Find(typeName);
    if (!type) Fail("no type " + typeName);
    const platform::Json doc = platform::Json::parse(text);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "type") continue;
        const platform::FieldInfo* field = type->FindField(it.key());
        if (!field) Fail("unknown field " + it.key());
        EnterField(it.key());
        field->load(asset, it.value(), *this);
        LeaveField();
    }
    // Runs after the last member is in, so the hook sees the complete asset.
    asset.OnLoaded();
}

void JsonFixture::LoadAssetFile(platform::DataAsset& asset, const std::string& typeName, const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot open " + path);
    std::stringstream s;
    s << in.rdbuf();
    LoadAssetFields(asset, typeName, s.str());
}

}  // namespace test
