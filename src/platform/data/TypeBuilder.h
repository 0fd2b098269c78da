#pragma once
#include <any>
#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldLimit.h"
#include "platform/scene/SceneObject.h"

namespace platform {

/// Describes one registered type: its base, authored fields and methods callable by name.
///   registry.Component<Rigidbody>("Rigidbody").Field("m_Mass", &Rigidbody::m_Mass);
template <class T>
class TypeRegistry::Builder {
public:
    Builder(TypeRegistry& registry, TypeInfo& info) : m_registry(registry), m_info(info) {}

    /// Inherits the fields and methods of a registered base type.
    template <class B>
    Builder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        m_info.base = m_registry.Find<B>();
        if (!m_info.base) throw DataError("type \"" + m_info.name + "\": register its base type first");
        return *this;
    }

    template <class V>
    Builder& Field(std::string name, V T::*member) {
        m_info.fields.push_back({std::move(name), [member](Tracked& t, const Json& v, LoadContext& ctx) {
                                     Decode(static_cast<T&>(t).*member, v, ctx);
                                 }});
        return *this;
    }

    /// A field whose values are narrowed by `limit` (see FieldLimit).
    template <class V>
    Builder& Field(std::string name, V T::*member, FieldLimit limit) {
        m_info.fields.push_back({std::move(name), [member, limit](Tracked& t, const Json& v, LoadContext& ctx) {
                                     V& field = static_cast<T&>(t).*member;
                                     Decode(field, v, ctx);
                                     CheckLimit(field, limit, ctx);
                                 }});
        return *this;
    }

    template <class E>
    Builder& Enum(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        m_info.fields.push_back({std::move(name), [member, names](Tracked& t, const Json& v, LoadContext& ctx) {
                                     DecodeEnum(static_cast<T&>(t).*member, v, ctx, names);
                                 }});
        return *this;
    }

    /// A field with its own loading code (setters, derived values).
    Builder& Custom(std::string name, std::function<void(T&, const Json&, LoadContext&)> load) {
        m_info.fields.push_back({std::move(name), [load = std::move(load)](Tracked& t, const Json& v, LoadContext& ctx) {
                                     load(static_cast<T&>(t), v, ctx);
                                 }});
        return *this;
    }

    template <class R>
    Builder& Method(std::string name, R (T::*method)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 0;
        m.invoke = [method](Tracked& t, const std::any*) { (static_cast<T&>(t).*method)(); };
        m_info.methods.push_back(std::move(m));
        return *this;
    }

    template <class R, class P>
    Builder& Method(std::string name, R (T::*method)(P)) {
        using V = std::decay_t<P>;
        MethodInfo m;
        m.name = name;
        m.arity = 1;
        m.invoke = [method, name](Tracked& t, const std::any* arg) {
            const V* value = arg ? std::any_cast<V>(arg) : nullptr;
            if (!value) {
                Log::Error("method \"" + name + "\" called without an argument of its type");
                return;
            }
            (static_cast<T&>(t).*method)(*value);
        };
        if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
            m.decodeArg = [](const Json& v, LoadContext& ctx) {
                V value{};
                Decode(value, v, ctx);
                return std::any(value);
            };
        }
        m_info.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& Info() { return m_info; }

private:
    TypeRegistry& m_registry;
    TypeInfo& m_info;
};

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<platform::Component, T>);
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
    if constexpr (!std::is_abstract_v<T>)
        info.addComponent = [](SceneObject& o) -> platform::Component& { return o.AddComponent<T>(); };
    info.isInstance = [](const Tracked& t) { return dynamic_cast<const T*>(&t) != nullptr; };
    return Builder<T>(*this, info);
}

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Asset(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Asset);
    if constexpr (!std::is_abstract_v<T>) info.createAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
    info.isInstance = [](const Tracked& t) { return dynamic_cast<const T*>(&t) != nullptr; };
    return Builder<T>(*this, info);
}

}  // namespace platform
