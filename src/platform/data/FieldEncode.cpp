/*
 * Turns field values into JSON, with each encoder overwriting the `out` value it is given. Vectors
 * run each component through the float encoder, and rotations become Euler angles first and then
 * take the same path. Object and asset pointers are written as ids, paths or names instead of
 * their contents, with null for a missing target.
 */
#include "platform/data/FieldEncode.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"
#include "platform/data/Template.h"
#include "platform/scene/ObjectIds.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void JsonSetNull(Json& out) { out = nullptr; }
void JsonSetArray(Json& out) { out = Json::array(); }
// The returned reference holds only until the next append, which may move the elements, so fill it
// before adding another.
Json& JsonAppend(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

void Encode(bool v, Json& out) { out = v; }
void EncodeInteger(long long v, Json& out) { out = v; }
void EncodeUnsigned(unsigned long long v, Json& out) { out = v; }
void Encode(float v, Json& out) {
    // The shortest text that reads back as this float, so 0.1f is 0.1 and not 0.100000001.
    const std::string text = fmt::format("{}", v);
    // Text such as "2" parses as an integer, so get<double> keeps the stored number
    // floating-point.
    out = Json::parse(text).get<double>();  // the JSON reader never uses the locale's decimal point
}
void Encode(double v, Json& out) { out = v; }
void Encode(const std::string& v, Json& out) { out = v; }

namespace {
template <int N>
void Vector(const glm::vec<N, float>& v, Json& out) {
    out = Json::array();
    for (int i = 0; i < N; ++i) Encode(v[i], JsonAppend(out));
}
}  // namespace

void Encode(const glm::vec2& v, Json& out) { Vector<2>(v, out); }
void Encode(const glm::vec3& v, Json& out) { Vector<3>(v, out); }
void Encode(const glm::vec4& v, Json& out) { Vector<4>(v, out); }
void Encode(const glm::quat& v, Json& out) { Vector<3>(ToEulerDegrees(v), out); }

void EncodeObjectReference(const SceneObject* object, Json& out) {
    // A destroyed object reads like a missing one, and no id or path is asked of it.
    if (!object || object->IsDestroyed()) {
        out = nullptr;
        return;
    }
    out = Json{{"object", ObjectIds::IdOf(*object)}, {"path", ObjectPath::Of(*object)}};
}

void EncodeAssetReference(const DataAsset* asset, Json& out) {
    if (!asset) out = nullptr;
    else out = asset->AssetPath();
}

void Encode(const Template* v, Json& out) {
    if (!v) out = nullptr;
    else out = Json{{"template", v->Name()}};
}

const SceneObject* OwnerOf(const Component* c) { return c ? &c->Object() : nullptr; }

}  // namespace platform
