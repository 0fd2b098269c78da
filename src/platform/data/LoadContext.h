#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SceneObject;
class DataAsset;
class Template;
class TypeRegistry;
struct TypeInfo;
using Json = nlohmann::json;

/// What a field decoder may ask of the loader that runs it.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    /// Stops the load with `message`, prefixed with the file, object, component and field
    /// being loaded.
    [[noreturn]] virtual void Fail(std::string_view message) = 0;
    /// Resolves `{"ref": id}` or `{"ref": id, "component": T}` once every object of the
    /// load exists. `apply` gets the object and the named component type (or null) and
    /// returns an empty string, or the reason the reference does not fit.
    virtual void DeferReference(const Json& value,
                                std::function<std::string(SceneObject& object, const TypeInfo* componentType)> apply) = 0;
    /// `{"asset": path}`: loads (once per process) and returns the data asset.
    virtual DataAsset& LoadAsset(const Json& value) = 0;
    /// `{"template": path}`.
    virtual Template& LoadTemplate(const Json& value) = 0;
    virtual const TypeRegistry& Registry() const = 0;

    /// Nested fields (a struct inside a field) add their names to error messages.
    virtual void EnterField(std::string_view name) = 0;
    virtual void LeaveField() = 0;
};

/// "[3]": how a list element is named in error messages.
std::string ElementName(std::size_t index);

/// Names a nested field for the errors raised inside it.
class FieldScope {
public:
    FieldScope(LoadContext& ctx, std::string_view name) : m_ctx(ctx) { m_ctx.EnterField(name); }
    ~FieldScope() { m_ctx.LeaveField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& m_ctx;
};

}  // namespace platform
