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

/// How one authored field loads from JSON.
struct FieldInfo {
    std::string name;
    std::function<void(Tracked& target, const Json& value, LoadContext& ctx)> load;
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

enum class TypeKind { Component, Asset };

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

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

}  // namespace platform
