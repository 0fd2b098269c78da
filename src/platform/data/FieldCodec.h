#pragma once
// Decoders from JSON values to authored field types. Light on purpose: it never includes
// the JSON library itself, so component sources stay quick to compile. Types of other
// folders add `Decode` overloads in their own namespace; they are found by argument lookup.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/fwd.hpp>

#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"
#include "platform/data/LoadContext.h"

namespace platform {

class Template;
class Component;
struct AuthoredCall;
template <class... A>
class AuthoredEvent;

// --- access to a JSON value without including the library -----------------------------
bool JsonIsNull(const Json& v);
bool JsonIsArray(const Json& v);
bool JsonIsObject(const Json& v);
bool JsonIsString(const Json& v);
bool JsonIsNumber(const Json& v);
std::size_t JsonArraySize(const Json& v, LoadContext& ctx);  // fails unless an array
const Json& JsonArrayAt(const Json& v, std::size_t index);
/// Member of an object, or null when absent (fails unless `v` is an object).
const Json* JsonMember(const Json& v, std::string_view key, LoadContext& ctx);
/// Calls `fn` for each member of an object, in file order.
void JsonForEachMember(const Json& v, LoadContext& ctx, const std::function<void(const std::string&, const Json&)>& fn);
std::string JsonDump(const Json& v);

// --- plain values -----------------------------------------------------------------------
void Decode(bool& out, const Json& v, LoadContext& ctx);
void Decode(int& out, const Json& v, LoadContext& ctx);
void Decode(float& out, const Json& v, LoadContext& ctx);
void Decode(double& out, const Json& v, LoadContext& ctx);
void Decode(std::string& out, const Json& v, LoadContext& ctx);
/// [x, y]
void Decode(glm::vec2& out, const Json& v, LoadContext& ctx);
/// [x, y, z]
void Decode(glm::vec3& out, const Json& v, LoadContext& ctx);
/// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
void Decode(glm::vec4& out, const Json& v, LoadContext& ctx);
/// Euler angles in degrees [x, y, z].
void Decode(glm::quat& out, const Json& v, LoadContext& ctx);
/// `{"template": path}`, or null.
void Decode(Template*& out, const Json& v, LoadContext& ctx);

/// Decodes an enum from its name.
template <class E>
void DecodeEnum(E& out, const Json& v, LoadContext& ctx, const std::vector<std::pair<std::string, E>>& names) {
    std::string name;
    Decode(name, v, ctx);
    for (const auto& [n, e] : names)
        if (n == name) {
            out = e;
            return;
        }
    std::string known;
    for (const auto& [n, e] : names) known += (known.empty() ? "" : ", ") + n;
    ctx.Fail("unknown value \"" + name + "\" (expected one of: " + known + ")");
}

// --- lists ------------------------------------------------------------------------------
template <class V>
void Decode(std::vector<V>& out, const Json& v, LoadContext& ctx) {
    out.clear();
    if (JsonIsNull(v)) return;
    const std::size_t n = JsonArraySize(v, ctx);
    // Sized once up front: deferred references point into the elements.
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        FieldScope scope(ctx, ElementName(i));
        Decode(out[i], JsonArrayAt(v, i), ctx);
    }
}

// --- references -------------------------------------------------------------------------
/// `{"ref": id}`: the scene object, once every object of the load exists (null for null).
void DecodeObjectReference(Ref<SceneObject>& out, const Json& v, LoadContext& ctx);
/// `{"ref": id}` or `{"ref": id, "component": T}`: the first component of the object that
/// `assign` accepts (it stores the component into `slot` when it fits the field).
void DecodeComponentReference(const Json& v, LoadContext& ctx, void* slot, bool (*assign)(void* slot, Component& c));

template <class T>
void Decode(Ref<T>& out, const Json& v, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        DecodeObjectReference(out, v, ctx);
    } else {
        out = nullptr;
        DecodeComponentReference(v, ctx, &out, [](void* slot, Component& c) {
            T* t = dynamic_cast<T*>(&c);
            if (t) *static_cast<Ref<T>*>(slot) = t;
            return t != nullptr;
        });
    }
}

// Templates have their own overload; naming them first keeps the base test off a type
// that may be incomplete here.
template <class T>
    requires(!std::is_same_v<T, Template> && std::is_base_of_v<DataAsset, T>)
void Decode(T*& out, const Json& v, LoadContext& ctx) {
    out = nullptr;
    if (JsonIsNull(v)) return;
    DataAsset& asset = ctx.LoadAsset(v);
    out = dynamic_cast<T*>(&asset);
    if (!out) ctx.Fail("asset \"" + asset.AssetPath() + "\" is not of this field's type");
}

// --- authored events --------------------------------------------------------------------
/// Reads `[{"ref": id, "component": T, "method": name, "arg": constant?}, ...]` into `out`.
void DecodeListeners(std::vector<AuthoredCall>& out, const Json& v, LoadContext& ctx);

template <class... A>
void Decode(AuthoredEvent<A...>& out, const Json& v, LoadContext& ctx) {
    DecodeListeners(out.PersistentForLoading(), v, ctx);
}

/// Decodes any field type; found through argument lookup for types of other namespaces.
template <class V>
void DecodeValue(V& out, const Json& v, LoadContext& ctx) {
    Decode(out, v, ctx);
}

/// Decodes a plain struct field by field; unknown fields are errors, absent ones keep
/// their defaults.
template <class S>
class StructCodec {
public:
    template <class V>
    StructCodec& Field(std::string name, V S::*member) {
        m_fields.push_back({std::move(name), [member](S& s, const Json& v, LoadContext& ctx) { DecodeValue(s.*member, v, ctx); }});
        return *this;
    }
    template <class V>
    StructCodec& Custom(std::string name, std::function<void(S&, const Json&, LoadContext&)> load) {
        m_fields.push_back({std::move(name), std::move(load)});
        return *this;
    }
    void Decode(S& out, const Json& v, LoadContext& ctx) const {
        JsonForEachMember(v, ctx, [&](const std::string& key, const Json& value) {
            for (const auto& f : m_fields)
                if (f.name == key) {
                    FieldScope scope(ctx, key);
                    f.load(out, value, ctx);
                    return;
                }
            ctx.Fail("unknown field \"" + key + "\"");
        });
    }

private:
    struct F {
        std::string name;
        std::function<void(S&, const Json&, LoadContext&)> load;
    };
    std::vector<F> m_fields;
};

}  // namespace platform
