/*
 * Checks JSON values and converts them to field types, reporting a mismatch through the
 * LoadContext so that the message carries the content location. Plain values are written at once.
 * References to scene objects cannot be, since their targets may not exist yet: these decoders
 * hand the context a callback that fills the field later and returns an empty string on success or
 * an error text. The field or list element such a callback points at must therefore stay in place
 * until it has run.
 */
#include "platform/data/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/SceneObject.h"

namespace platform {

std::string ElementName(std::size_t index) { return fmt::format("[{}]", index); }

bool JsonIsNull(const Json& v) { return v.is_null(); }
bool JsonIsArray(const Json& v) { return v.is_array(); }
bool JsonIsObject(const Json& v) { return v.is_object(); }
bool JsonIsString(const Json& v) { return v.is_string(); }
bool JsonIsNumber(const Json& v) { return v.is_number(); }

std::size_t JsonArraySize(const Json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list, got " + std::string(v.type_name()));
    return v.size();
}
// A bad index throws the JSON library's own exception, without a content location, so callers take
// the bound from JsonArraySize first.
const Json& JsonArrayAt(const Json& v, std::size_t index) { return v.at(index); }

const Json* JsonMember(const Json& v, std::string_view key, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected an object, got " + std::string(v.type_name()));
    auto it = v.find(key);
    // Null means the key is absent; a key written as null gives a pointer to a JSON null value
    // instead.
    return it == v.end() ? nullptr : &*it;
}

void JsonForEachMember(const Json& v, LoadContext& ctx, const std::function<void(const std::string&, const Json&)>& fn) {
    if (!v.is_object()) ctx.Fail("expected an object, got " + std::string(v.type_name()));
    for (auto it = v.begin(); it != v.end(); ++it) fn(it.key(), it.value());
}

std::string JsonDump(const Json& v) { return v.dump(); }

namespace {
[[noreturn]] void WrongType(const char* expected, const Json& v, LoadContext& ctx) {
    // Type and text are both shown, as in: expected a number, got string "5".
    ctx.Fail(std::string("expected ") + expected + ", got " + v.type_name() + " " + v.dump());
    std::abort();  // Fail never returns; this keeps the compiler sure of it
}
/// A finite number; `limit` is the largest magnitude the field's type holds.
double FiniteNumber(const Json& v, LoadContext& ctx, double limit) {
    if (!v.is_number()) WrongType("a number", v, ctx);
    const double d = v.get<double>();
    // The limit is tested while the value is still a double, so Number's cast to float cannot
    // overflow: 1e39 is a fine double but is refused for a float, whose largest value is about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > limit)
        ctx.Fail(fmt::format("{} is not a finite number within ±{:g}", v.dump(), limit));
    return d;
}
float Number(const Json& v, LoadContext& ctx) {
    return static_cast<float>(FiniteNumber(v, ctx, std::numeric_limits<float>::max()));
}
template <int N>
glm::vec<N, float> Vector(const Json& v, LoadContext& ctx) {
    // The length must match exactly; a third number in a two-part vector is an error and is not
    // dropped.
    if (!v.is_array() || v.size() != N) WrongType(N == 2 ? "[x, y]" : "[x, y, z]", v, ctx);
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = Number(v[static_cast<std::size_t>(i)], ctx);
    return out;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void Decode(bool& out, const Json& v, LoadContext& ctx) {
    if (!v.is_boolean()) WrongType("true or false", v, ctx);
    out = v.get<bool>();
}
void Decode(int& out, const Json& v, LoadContext& ctx) {
    // This holds for signed and unsigned whole numbers but not for 3.0, which the library stores
    // as floating point.
    if (!v.is_number_integer()) WrongType("a whole number", v, ctx);
    // Read wide first: a value past the int range must not wrap round to a small one.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<std::int64_t>() > std::numeric_limits<int>::max())
        ctx.Fail(fmt::format("{} is outside the whole-number range {} to {}", v.dump(), std::numeric_limits<int>::min(),
                             std::numeric_limits<int>::max()));
    // The library keeps non-negative whole numbers as unsigned and negative ones as signed, which
    // is why the check above has two branches. By now either kind fits an int.
    out = static_cast<int>(v.get<std::int64_t>());
}
void Decode(float& out, const Json& v, LoadContext& ctx) { out = Number(v, ctx); }
void Decode(double& out, const Json& v, LoadContext& ctx) {
    out = FiniteNumber(v, ctx, std::numeric_limits<double>::max());
}
void Decode(std::string& out, const Json& v, LoadContext& ctx) {
    if (!v.is_string()) WrongType("a string", v, ctx);
    out = v.get<std::string>();
}
void Decode(glm::vec2& out, const Json& v, LoadContext& ctx) { out = Vector<2>(v, ctx); }
void Decode(glm::vec3& out, const Json& v, LoadContext& ctx) { out = Vector<3>(v, ctx); }
void Decode(glm::vec4& out, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and keeps that value when only six digits are given.
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each step reads the two digits after position i, skipping the '#'. "#FF8000" runs
            // for i = 0, 2 and 4 and gives 255/255 = 1, 128/255 = about 0.502 and 0; nine
            // characters add i = 6 for alpha.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                // A bad digit only clears the flag; the channel computed from it is discarded and
                // the string ends in WrongType.
                if (hi < 0 || lo < 0) ok = false;
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        WrongType("a colour \"#RRGGBB\" or [r, g, b, a]", v, ctx);
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) WrongType("a colour [r, g, b] or [r, g, b, a]", v, ctx);
    // Three numbers get an alpha of 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    out = {Number(v[0], ctx), Number(v[1], ctx), Number(v[2], ctx), v.size() == 4 ? Number(v[3], ctx) : 1.0f};
}
void Decode(glm::quat& out, const Json& v, LoadContext& ctx) { out = EulerDegrees(Vector<3>(v, ctx)); }

void Decode(Template*& out, const Json& v, LoadContext& ctx) {
    out = v.is_null() ? nullptr : &ctx.LoadTemplate(v);
}

void DecodeObjectReference(Ref<SceneObject>& out, const Json& v, LoadContext& ctx) {
    // Cleared first, so the field reads as null until the deferred callback sets it.
    out = nullptr;
    if (v.is_null()) return;
    ctx.DeferReference(v, [&out](SceneObject& o, const TypeInfo*) {
        out = &o;
        return std::string();
    });
}

// Leaves the slot untouched for null, so the caller clears it beforehand. The typed `assign`
// callback does the cast and the store, which keeps this function free of templates.
void DecodeComponentReference(const Json& v, LoadContext& ctx, void* slot, bool (*assign)(void* slot, Component& c)) {
    if (v.is_null()) return;
    ctx.DeferReference(v, [slot, assign](SceneObject& o, const TypeInfo* named) -> std::string {
        for (const auto& c : o.Components()) {
            // A null `named` means no type filter, so the first component that `assign` accepts is
            // taken; otherwise only instances of the named type are offered to it.
            if (named && !named->isInstance(*c)) continue;
            if (assign(slot, *c)) return {};
        }
        return named ? "the named component does not fit this field"
                     : "object \"" + o.Name() + "\" has no component of this field's type";
    });
}

void DecodeListeners(std::vector<AuthoredCall>& out, const Json& v, LoadContext& ctx) {
    out.clear();
    if (v.is_null()) return;
    if (!v.is_array()) WrongType("a list of listeners", v, ctx);
    // Sized once before the loop, because the callbacks below hold references to elements and a
    // later resize could move them.
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        FieldScope scope(ctx, ElementName(i));
        const Json& l = v[i];
        if (!l.is_object()) WrongType("a listener {\"ref\", \"component\", \"method\"}", l, ctx);
        // Unknown keys are refused before the rest is read, so a misspelled "arg" is reported and
        // not silently ignored.
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != "ref" && it.key() != "object" && it.key() != "component" && it.key() != "method" &&
                it.key() != "arg")
                ctx.Fail("unknown listener key \"" + it.key() + "\"");
        // The presence test must come first: indexing a const JSON object with a missing key is
        // undefined.
        if (!l.contains("method") || !l["method"].is_string()) ctx.Fail("a listener needs \"method\"");
        if (!l.contains("component")) {
            // Without a component the listener acts on the object: showing or hiding it.
            if (l["method"] != "SetActive" || !l.contains("arg") || !l["arg"].is_boolean())
                ctx.Fail("a listener without \"component\" can only call \"SetActive\" with true or false");
            AuthoredCall& call = out[i];
            call.hasConstant = true;
            call.constant = l["arg"].get<bool>();
            ctx.DeferReference(l, [&call](SceneObject& o, const TypeInfo*) -> std::string {
                call.objectTarget = &o;
                return {};
            });
            continue;
        }
        if (!l["component"].is_string()) ctx.Fail("a listener's \"component\" must be a type name");
        const std::string typeName = l["component"].get<std::string>();
        const std::string methodName = l["method"].get<std::string>();
        // Type and method are resolved now, while the error location still points at this
        // listener; only the target object has to wait.
        const TypeInfo* type = ctx.Registry().Find(typeName);
        if (!type || type->kind != TypeKind::Component) ctx.Fail("unknown component type \"" + typeName + "\"");
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) ctx.Fail("\"" + typeName + "\" has no method \"" + methodName + "\" callable from data");
        AuthoredCall& call = out[i];
        call.method = method;
        if (l.contains("arg")) {
            // An authored constant needs a method with exactly one parameter and a decoder for its
            // type.
            if (method->arity != 1 || !method->decodeArg)
                ctx.Fail("method \"" + methodName + "\" takes no authored argument");
            call.hasConstant = true;
            call.constant = method->decodeArg(l["arg"], ctx);
        }
        ctx.DeferReference(l, [&call, type](SceneObject& o, const TypeInfo*) -> std::string {
            // The first component that is an instance of the type becomes the target, even when
            // the object has several.
            for (const auto& c : o.Components())
                if (type->isInstance(*c)) {
                    call.target = c.get();
                    return {};
                }
            return "object \"" + o.Name() + "\" has no " + type->name;
        });
    }
}

}  // namespace platform
