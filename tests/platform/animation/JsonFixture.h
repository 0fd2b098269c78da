#pragma once
#include <string>
#include <vector>

#include "platform/data/LoadContext.h"

namespace test {

/// A load context for decoding single values and assets from JSON text: no references,
/// no nested assets. Failures throw `DataError` with the field path.
class JsonFixture : public platform::LoadContext {
public:
    [[noreturn]] void Fail(std::string_view message) override;
    void DeferReference(const platform::Json& value,
                        std::function<std::string(platform::SceneObject&, const platform::TypeInfo*)> apply) override;
    platform::DataAsset& LoadAsset(const platform::Json& value) override;
    platform::Template& LoadTemplate(const platform::Json& value) override;
    const platform::TypeRegistry& Registry() const override;
    void EnterField(std::string_view name) override { m_path.emplace_back(name); }
    void LeaveField() override { m_path.pop_back(); }

    /// Parses `text` and hands the value to `use`.
    void WithJson(const std::string& text, const std::function<void(const platform::Json&)>& use);
    /// Loads a data asset of `typeName` from the members of a JSON object (its "type" key
    /// is skipped), then runs its `OnLoaded`.
    void LoadAssetFields(platform::DataAsset& asset, const std::string& typeName, const std::string& text);
    /// The same from a file.
    void LoadAssetFile(platform::DataAsset& asset, const std::string& typeName, const std::string& path);

private:
    std::vector<std::string> m_path;
};

}  // namespace test
