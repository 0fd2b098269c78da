#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Tracked;
class Component;
class SceneObject;
class DataAsset;
class LoadContext;
using Json = nlohmann::json;

/// How one authored field loads from JSON, and reads back as JSON (`read` is empty when
/// the field's type has no encoding, like authored events).
struct FieldInfo {
    std::string name;
    std::function<void(Tracked& target, const Json& value, LoadContext& ctx)> load;
    std::function<void(Tracked& target, Json& out)> read;
};

/// State that code sets and others read (a getter, and optionally a setter), visible to
/// outside readers such as the test driver but never authored in data. The target is null
/// for the properties of a static class.
struct PropertyInfo {
    std::string name;
    std::function<void(Tracked* target, Json& out)> read;
    std::function<void(Tracked* target, const Json& value, LoadContext& ctx)> write;  // empty: read-only
};

/// A method callable by name: authored event wiring, delayed calls, animation events.
/// `arity` is 0 or 1. `invoke` receives the argument (or null for none) as a std::any
/// holding the parameter's decayed type.
struct MethodInfo {
    std::string name;
    int arity = 0;
    std::function<void(Tracked& target, const std::any* arg)> invoke;
    /// Turns an authored constant into the parameter's type (arity 1 only).
    std::function<std::any(const Json& value, LoadContext& ctx)> decodeArg;
};

/// `Static`: a class with only static state (a wallet, a progress counter): properties only.
enum class TypeKind { Component, Asset, Static };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Component;
    const TypeInfo* base = nullptr;
    std::function<Component&(SceneObject&)> addComponent;      // components
    std::function<std::unique_ptr<DataAsset>()> createAsset;   // data assets
    std::function<bool(const Tracked&)> isInstance;            // dynamic type test
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<PropertyInfo> properties;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    const PropertyInfo* FindProperty(std::string_view property) const;
    bool IsA(const TypeInfo& other) const;
};

}  // namespace platform
