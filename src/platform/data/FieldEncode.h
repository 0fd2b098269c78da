#pragma once
// Encoders from field and property values to JSON, the mirror of the decoders in
// FieldCodec.h: what a field reads from the data, an outside reader (the test driver) gets
// back in the same shape. Light on purpose like the decoders: no JSON library here. Types
// of other folders add `Encode` overloads in their own namespace; argument lookup finds them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Ref.h"

namespace platform {

using Json = nlohmann::json;
class SceneObject;
class Component;
class DataAsset;
class Template;

// --- building a JSON value without including the library -----------------------------
void JsonSetNull(Json& out);
void JsonSetArray(Json& out);
/// Appends a null element to an array and returns it.
Json& JsonAppend(Json& array);

// --- plain values -----------------------------------------------------------------------
void Encode(bool v, Json& out);
void EncodeInteger(long long v, Json& out);
void EncodeUnsigned(unsigned long long v, Json& out);
/// Floats come back in their shortest decimal form (0.1f reads as 0.1).
void Encode(float v, Json& out);
void Encode(double v, Json& out);
void Encode(const std::string& v, Json& out);
/// [x, y], [x, y, z], [r, g, b, a]
void Encode(const glm::vec2& v, Json& out);
void Encode(const glm::vec3& v, Json& out);
void Encode(const glm::vec4& v, Json& out);
/// Euler angles in degrees [x, y, z], as authored.
void Encode(const glm::quat& v, Json& out);

template <class N>
    requires(std::is_integral_v<N> && !std::is_same_v<N, bool>)
void Encode(N v, Json& out) {
    if constexpr (std::is_signed_v<N>) EncodeInteger(static_cast<long long>(v), out);
    else EncodeUnsigned(static_cast<unsigned long long>(v), out);
}

/// An enum without a named encoding reads as its number (`Enum` fields read by name).
template <class E>
    requires std::is_enum_v<E>
void Encode(E v, Json& out) {
    Encode(static_cast<std::underlying_type_t<E>>(v), out);
}

// --- references -------------------------------------------------------------------------
/// `{"object": id, "path": "Root/Child"}`, or null.
void EncodeObjectReference(const SceneObject* object, Json& out);
/// The asset's path ("buffs/SpeedBuff"), or null.
void EncodeAssetReference(const DataAsset* asset, Json& out);
/// `{"template": name}`, or null.
void Encode(const Template* v, Json& out);
/// The scene object a component lives on (null when `c` is null).
const SceneObject* OwnerOf(const Component* c);

template <class T>
void Encode(const Ref<T>& v, Json& out) {
    const T* target = v.Get();
    if constexpr (std::is_base_of_v<SceneObject, T>) EncodeObjectReference(target, out);
    else if constexpr (std::is_base_of_v<DataAsset, T>) EncodeAssetReference(target, out);
    else EncodeObjectReference(OwnerOf(target), out);
}

template <class T>
    requires(!std::is_same_v<std::remove_const_t<T>, Template> &&
             (std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>))
void Encode(T* v, Json& out) {
    if constexpr (std::is_base_of_v<SceneObject, T>) EncodeObjectReference(v, out);
    else if constexpr (std::is_base_of_v<DataAsset, T>) EncodeAssetReference(v, out);
    else EncodeObjectReference(OwnerOf(v), out);
}

// --- lists ------------------------------------------------------------------------------
template <class V>
    requires requires(const V& item, Json& out) { Encode(item, out); }
void Encode(const std::vector<V>& v, Json& out) {
    JsonSetArray(out);
    for (const V& item : v) Encode(item, JsonAppend(out));
}

/// Whether a value of type V can be read as JSON. Defined after every overload of this
/// file: a list's element type lies in std, where argument lookup would not find them.
template <class V>
concept Encodable = requires(const V& v, Json& out) { Encode(v, out); };

/// Encodes any value; found through argument lookup for types of other namespaces.
template <class V>
void EncodeValue(const V& v, Json& out) {
    Encode(v, out);
}

}  // namespace platform
