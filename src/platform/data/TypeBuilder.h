#pragma once
#include <any>
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/data/FieldAttribute.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldEncode.h"
#include "platform/data/FieldLimit.h"

namespace platform {

class SceneObject;

namespace detail {
/// Puts a component built by the registry on `object`; out of line so that registering a
/// type needs no more than declarations of scene objects.
platform::Component& AddNewComponent(SceneObject& object, std::unique_ptr<platform::Component> component);

/// The value type a setter takes: its last parameter, decayed (member functions, free
/// functions and lambdas alike).
template <class F>
struct SetterArg : SetterArg<decltype(&F::operator())> {};
template <class R, class... A>
struct SetterArg<R (*)(A...)> {
    using type = std::decay_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;
};
template <class C, class R, class... A>
struct SetterArg<R (C::*)(A...)> : SetterArg<R (*)(A...)> {};
template <class C, class R, class... A>
struct SetterArg<R (C::*)(A...) const> : SetterArg<R (*)(A...)> {};
template <class C, class R, class... A>
struct SetterArg<R (C::*)(A...) noexcept> : SetterArg<R (*)(A...)> {};
template <class C, class R, class... A>
struct SetterArg<R (C::*)(A...) const noexcept> : SetterArg<R (*)(A...)> {};

/// Reads `getter(args...)` into `out`.
template <class G, class... A>
void ReadInto(const G& getter, Json& out, A&... args) {
    using R = std::decay_t<std::invoke_result_t<const G&, A&...>>;
    static_assert(Encodable<R>, "a property's type needs an Encode overload (see FieldEncode.h)");
    EncodeValue(static_cast<const R&>(std::invoke(getter, args...)), out);
}

/// Decodes `value` into the setter's type and calls it.
template <class S, class... A>
void WriteFrom(const S& setter, const Json& value, LoadContext& ctx, A&... args) {
    typename SetterArg<S>::type v{};
    DecodeValue(v, value, ctx);
    std::invoke(setter, args..., std::move(v));
}
}  // namespace detail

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

    /// An authored field; it also reads back as JSON when its type has an `Encode`.
    template <class V>
    Builder& Field(std::string name, V T::*member) {
        FieldInfo f{std::move(name), [member](Tracked& t, const Json& v, LoadContext& ctx) {
                        Decode(static_cast<T&>(t).*member, v, ctx);
                    }, {}};
        if constexpr (Encodable<V>)
            f.read = [member](Tracked& t, Json& out) { EncodeValue(static_cast<T&>(t).*member, out); };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    /// A field whose values are narrowed by `limit` (see FieldLimit).
    template <class V>
    Builder& Field(std::string name, V T::*member, FieldLimit limit) {
        Field(std::move(name), member);
        m_info.fields.back().load = [member, limit](Tracked& t, const Json& v, LoadContext& ctx) {
            V& field = static_cast<T&>(t).*member;
            Decode(field, v, ctx);
            CheckLimit(field, limit, ctx);
        };
        return *this;
    }

    /// A field with a marker that checks the authored value once it has loaded.
    template <class V, class A>
        requires std::is_base_of_v<FieldAttribute, A>
    Builder& Field(std::string name, V T::*member, A attribute) {
        Field(std::move(name), member);  // reads back like any other field
        m_info.fields.back().load = [member, attribute](Tracked& t, const Json& v, LoadContext& ctx) {
            Decode(static_cast<T&>(t).*member, v, ctx);
            attribute.Check(v, ctx);
        };
        return *this;
    }

    template <class E>
    Builder& Enum(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        FieldInfo f{std::move(name), [member, names](Tracked& t, const Json& v, LoadContext& ctx) {
                        DecodeEnum(static_cast<T&>(t).*member, v, ctx, names);
                    }, {}};
        f.read = [member, names](Tracked& t, Json& out) {
            const E value = static_cast<T&>(t).*member;
            for (const auto& [n, e] : names)
                if (e == value) return Encode(n, out);
            Encode(value, out);  // a value without a name reads as its number
        };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    /// State set by code that outside readers may see: `getter` is a member function
    /// (const or not) or a callable taking `T&`; the value needs an `Encode` overload.
    ///   .Property("Score", &TeamScore::Score)
    template <class G>
    Builder& Property(std::string name, G getter) {
        m_info.properties.push_back({std::move(name), [getter](Tracked* t, Json& out) {
                                         detail::ReadInto(getter, out, static_cast<T&>(*t));
                                     }, {}});
        return *this;
    }
    /// ... that tests may also set: `setter` is a member function or a callable taking
    /// `T&` and the value (decoded like a field of its type).
    ///   .Property("IsActive", &Buff::IsActive, &Buff::SetIsActive)
    template <class G, class S>
    Builder& Property(std::string name, G getter, S setter) {
        Property(std::move(name), getter);
        m_info.properties.back().write = [setter](Tracked* t, const Json& v, LoadContext& ctx) {
            detail::WriteFrom(setter, v, ctx, static_cast<T&>(*t));
        };
        return *this;
    }

    /// A field with its own loading code (setters, derived values).
    Builder& Custom(std::string name, std::function<void(T&, const Json&, LoadContext&)> load) {
        m_info.fields.push_back({std::move(name), [load = std::move(load)](Tracked& t, const Json& v, LoadContext& ctx) {
                                     load(static_cast<T&>(t), v, ctx);
                                 }, {}});
        return *this;
    }
    /// ... that also reads back as JSON through `read` (write what `load` accepts).
    Builder& Custom(std::string name, std::function<void(T&, const Json&, LoadContext&)> load,
                    std::function<void(const T&, Json&)> read) {
        Custom(std::move(name), std::move(load));
        m_info.fields.back().read = [read = std::move(read)](Tracked& t, Json& out) { read(static_cast<const T&>(t), out); };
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

/// Describes a static class's state: properties whose getters (and setters) take no object.
///   registry.Static<PlayerData>("PlayerData")
///       .Property("GamesPlayed", &PlayerData::GamesPlayed, &PlayerData::SetGamesPlayed);
template <class T>
class TypeRegistry::StaticBuilder {
public:
    explicit StaticBuilder(TypeInfo& info) : m_info(info) {}

    template <class G>
    StaticBuilder& Property(std::string name, G getter) {
        m_info.properties.push_back({std::move(name), [getter](Tracked*, Json& out) { detail::ReadInto(getter, out); }, {}});
        return *this;
    }
    template <class G, class S>
    StaticBuilder& Property(std::string name, G getter, S setter) {
        Property(std::move(name), getter);
        m_info.properties.back().write = [setter](Tracked*, const Json& v, LoadContext& ctx) {
            detail::WriteFrom(setter, v, ctx);
        };
        return *this;
    }

    TypeInfo& Info() { return m_info; }

private:
    TypeInfo& m_info;
};

template <class T>
TypeRegistry::StaticBuilder<T> TypeRegistry::Static(std::string name) {
    return StaticBuilder<T>(Add(std::move(name), typeid(T), TypeKind::Static));
}

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<platform::Component, T>);
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
    if constexpr (!std::is_abstract_v<T>)
        info.addComponent = [](SceneObject& o) -> platform::Component& {
            return detail::AddNewComponent(o, std::make_unique<T>());
        };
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
