#pragma once
#include <any>
#include <cassert>
#include <cstring>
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

// Registration runs in nearly every source file, so the templates below compile as little as
// they can: a member or function pointer is kept as plain bytes, each registered member gets
// one small function, and the std::function wrappers around them are built out of line.

/// A member pointer or function pointer, kept as bytes.
struct ErasedPointer {
    unsigned char bytes[2 * sizeof(void*)] = {};
};
template <class P>
inline constexpr bool c_Erasable = (std::is_member_pointer_v<P> || std::is_pointer_v<P>) &&
                                   std::is_trivially_copyable_v<P> && sizeof(P) <= sizeof(ErasedPointer);
template <class P>
ErasedPointer Erase(P pointer) {
    static_assert(c_Erasable<P>);
    ErasedPointer e;
    std::memcpy(e.bytes, &pointer, sizeof(P));
    return e;
}
template <class P>
P Restore(const ErasedPointer& e) {
    P pointer;
    std::memcpy(&pointer, e.bytes, sizeof(P));
    return pointer;
}

using FieldLoadFn = void (*)(const ErasedPointer& member, Tracked& target, const Json& value, LoadContext& ctx);
using LimitedLoadFn = void (*)(const ErasedPointer& member, Tracked& target, const Json& value, LoadContext& ctx,
                               const FieldLimit& limit);
using FieldReadFn = void (*)(const ErasedPointer& member, Tracked& target, Json& out);
using PropertyReadFn = void (*)(const ErasedPointer& getter, Tracked* target, Json& out);
using PropertyWriteFn = void (*)(const ErasedPointer& setter, Tracked* target, const Json& value, LoadContext& ctx);
/// Returns false when a one-argument method got no argument of its type.
using MethodInvokeFn = bool (*)(const ErasedPointer& method, Tracked& target, const std::any* arg);
using ArgDecodeFn = std::any (*)(const Json& value, LoadContext& ctx);

// Out of line: each appends to `info`; `read`, `decodeArg` may be null.
void AddField(TypeInfo& info, std::string name, ErasedPointer member, FieldLoadFn load, FieldReadFn read);
void AddLimitedField(TypeInfo& info, std::string name, ErasedPointer member, FieldLimit limit, LimitedLoadFn load,
                     FieldReadFn read);
void AddProperty(TypeInfo& info, std::string name, ErasedPointer getter, PropertyReadFn read);
/// Makes the last property added writable.
void SetPropertyWrite(TypeInfo& info, ErasedPointer setter, PropertyWriteFn write);
void AddMethod(TypeInfo& info, std::string name, int arity, ErasedPointer method, MethodInvokeFn invoke,
               ArgDecodeFn decodeArg);

template <class T, class V>
void LoadMember(const ErasedPointer& member, Tracked& target, const Json& value, LoadContext& ctx) {
    Decode(static_cast<T&>(target).*Restore<V T::*>(member), value, ctx);
}
template <class T, class V>
void LoadLimitedMember(const ErasedPointer& member, Tracked& target, const Json& value, LoadContext& ctx,
                       const FieldLimit& limit) {
    V& field = static_cast<T&>(target).*Restore<V T::*>(member);
    Decode(field, value, ctx);
    CheckLimit(field, limit, ctx);
}
template <class T, class V>
void ReadMember(const ErasedPointer& member, Tracked& target, Json& out) {
    EncodeValue(static_cast<T&>(target).*Restore<V T::*>(member), out);
}
template <class T, class V>
constexpr FieldReadFn MemberReader() {
    if constexpr (Encodable<V>) return &ReadMember<T, V>;
    else return nullptr;
}
/// `T` is void for the properties of a static class.
template <class T, class G>
void ReadProperty(const ErasedPointer& getter, Tracked* target, Json& out) {
    if constexpr (std::is_void_v<T>) ReadInto(Restore<G>(getter), out);
    else ReadInto(Restore<G>(getter), out, static_cast<T&>(*target));
}
template <class T, class S>
void WriteProperty(const ErasedPointer& setter, Tracked* target, const Json& value, LoadContext& ctx) {
    if constexpr (std::is_void_v<T>) WriteFrom(Restore<S>(setter), value, ctx);
    else WriteFrom(Restore<S>(setter), value, ctx, static_cast<T&>(*target));
}
template <class T, class R>
bool InvokeMethod(const ErasedPointer& method, Tracked& target, const std::any*) {
    (static_cast<T&>(target).*Restore<R (T::*)()>(method))();
    return true;
}
template <class T, class R, class P>
bool InvokeMethodWith(const ErasedPointer& method, Tracked& target, const std::any* arg) {
    using V = std::decay_t<P>;
    const V* value = arg ? std::any_cast<V>(arg) : nullptr;
    if (!value) return false;
    (static_cast<T&>(target).*Restore<R (T::*)(P)>(method))(*value);
    return true;
}
template <class V>
std::any DecodeArg(const Json& value, LoadContext& ctx) {
    V v{};
    Decode(v, value, ctx);
    return std::any(v);
}

using AddComponentFn = platform::Component& (*)(SceneObject& object);
using CreateAssetFn = std::unique_ptr<DataAsset> (*)();
using IsInstanceFn = bool (*)(const Tracked& object);
/// Out of line; a null `add` or `create` leaves the type without one (abstract types).
void SetMakers(TypeInfo& info, AddComponentFn add, CreateAssetFn create, IsInstanceFn isInstance);

template <class T>
platform::Component& NewComponent(SceneObject& object) {
    return AddNewComponent(object, std::make_unique<T>());
}
template <class T>
std::unique_ptr<DataAsset> NewAsset() {
    return std::unique_ptr<DataAsset>(new T());
}
template <class T>
bool IsInstance(const Tracked& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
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
        detail::AddField(m_info, std::move(name), detail::Erase(member), &detail::LoadMember<T, V>,
                         detail::MemberReader<T, V>());
        return *this;
    }

    /// A field whose values are narrowed by `limit` (see FieldLimit).
    template <class V>
    Builder& Field(std::string name, V T::*member, FieldLimit limit) {
        detail::AddLimitedField(m_info, std::move(name), detail::Erase(member), limit, &detail::LoadLimitedMember<T, V>,
                                detail::MemberReader<T, V>());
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
        if constexpr (detail::c_Erasable<G>) {
            detail::AddProperty(m_info, std::move(name), detail::Erase(getter), &detail::ReadProperty<T, G>);
        } else {
            m_info.properties.push_back({std::move(name), [getter](Tracked* t, Json& out) {
                                             detail::ReadInto(getter, out, static_cast<T&>(*t));
                                         }, {}});
        }
        return *this;
    }
    /// ... that tests may also set: `setter` is a member function or a callable taking
    /// `T&` and the value (decoded like a field of its type).
    ///   .Property("IsActive", &Buff::IsActive, &Buff::SetIsActive)
    template <class G, class S>
    Builder& Property(std::string name, G getter, S setter) {
        Property(std::move(name), getter);
        if constexpr (detail::c_Erasable<S>) {
            detail::SetPropertyWrite(m_info, detail::Erase(setter), &detail::WriteProperty<T, S>);
        } else {
            m_info.properties.back().write = [setter](Tracked* t, const Json& v, LoadContext& ctx) {
                detail::WriteFrom(setter, v, ctx, static_cast<T&>(*t));
            };
        }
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
        detail::AddMethod(m_info, std::move(name), 0, detail::Erase(method), &detail::InvokeMethod<T, R>, nullptr);
        return *this;
    }

    template <class R, class P>
    Builder& Method(std::string name, R (T::*method)(P)) {
        using V = std::decay_t<P>;
        detail::ArgDecodeFn decodeArg = nullptr;
        if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) decodeArg = &detail::DecodeArg<V>;
        detail::AddMethod(m_info, std::move(name), 1, detail::Erase(method), &detail::InvokeMethodWith<T, R, P>, decodeArg);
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
        if constexpr (detail::c_Erasable<G>) {
            detail::AddProperty(m_info, std::move(name), detail::Erase(getter), &detail::ReadProperty<void, G>);
        } else {
            m_info.properties.push_back({std::move(name), [getter](Tracked*, Json& out) { detail::ReadInto(getter, out); }, {}});
        }
        return *this;
    }
    template <class G, class S>
    StaticBuilder& Property(std::string name, G getter, S setter) {
        Property(std::move(name), getter);
        if constexpr (detail::c_Erasable<S>) {
            detail::SetPropertyWrite(m_info, detail::Erase(setter), &detail::WriteProperty<void, S>);
        } else {
            m_info.properties.back().write = [setter](Tracked*, const Json& v, LoadContext& ctx) {
                detail::WriteFrom(setter, v, ctx);
            };
        }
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
    detail::AddComponentFn add = nullptr;
    if constexpr (!std::is_abstract_v<T>) add = &detail::NewComponent<T>;
    detail::SetMakers(info, add, nullptr, &detail::IsInstance<T>);
    return Builder<T>(*this, info);
}

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Asset(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Asset);
    detail::CreateAssetFn create = nullptr;
    if constexpr (!std::is_abstract_v<T>) create = &detail::NewAsset<T>;
    detail::SetMakers(info, nullptr, create, &detail::IsInstance<T>);
    return Builder<T>(*this, info);
}

}  // namespace platform
