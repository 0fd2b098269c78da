/*
 * Maps a fixed set of names to an object's transform, label, image and screen position. Get
 * encodes the current value; Set decodes into a local variable first and calls the setter only
 * when that worked, so a refused value leaves the object as it was. ScreenPoint serves both
 * reading and tapping, and picks between an interface element and a world object by whether there
 * is a RectTransform. Errors are returned as text, with DecodeInto turning the decoders'
 * exceptions into it.
 */
#include "platform/inspect/ObjectValues.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/core/Math.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldEncode.h"
#include "platform/scene/ObjectPath.h"
#include "platform/render/Camera.h"
#include "platform/render/TextComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

/// Decodes with the field decoders; their failures come back as text.
template <class V>
std::string DecodeInto(V& out, const Json& value, LoadContext& ctx) {
    // Only DataError is turned into text; any other exception passes through. `out` may be half
    // written after a failure, so callers pass a local and drop it.
    try {
        Decode(out, value, ctx);
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

std::string Named(const SceneObject& o) { return "object \"" + ObjectPath::Of(o) + "\""; }

// An interface element already has its position in screen space and needs no camera. A world
// object is projected through the main camera, and z then tells how far in front of it the point
// lies. Fails only for a world object while there is no main camera.
std::string ScreenPoint(SceneObject& o, glm::vec3& out) {
    if (const auto* rect = o.GetComponent<RectTransform>()) {
        out = rect->Position();
        return {};
    }
    const Camera* camera = Camera::Main();
    if (!camera) return "no main camera to see " + Named(o) + " through";
    out = camera->WorldToScreenPoint(o.GetTransform().Position());
    return {};
}
}  // namespace

// Listed in the error for an unknown name, so a name added to Get belongs here as well.
const std::vector<std::string>& ObjectValues::Names() {
    static const std::vector<std::string> names{"name",        "active",       "active_in_hierarchy", "position",
                                                "rotation",    "scale",        "screen_point",        "screen_rect",
                                                "text",        "color",        "fill"};
    return names;
}

// `out` is written only on success: each branch that can fail returns before it encodes anything.
std::string ObjectValues::Get(SceneObject& o, std::string_view name, Json& out) {
    if (name == "name") out = o.Name();
    else if (name == "active") out = o.ActiveSelf();
    else if (name == "active_in_hierarchy") out = o.ActiveInHierarchy();
    else if (name == "position") Encode(o.GetTransform().Position(), out);
    else if (name == "rotation") Encode(o.GetTransform().Rotation(), out);
    else if (name == "scale") Encode(o.GetTransform().LocalScale(), out);
    else if (name == "screen_point") {
        glm::vec3 p;
        if (std::string error = ScreenPoint(o, p); !error.empty()) return error;
        Encode(p, out);
    } else if (name == "screen_rect") {
        const auto* rect = o.GetComponent<RectTransform>();
        if (!rect) return Named(o) + " is not an interface element (it has no screen_rect; read screen_point)";
        const ScreenRect r = rect->ScreenRectangle();
        out = Json::object();
        // Indexing with a new key creates the entry, and Encode fills it in place.
        Encode(r.min.x, out["x"]);
        Encode(r.min.y, out["y"]);
        Encode(r.Size().x, out["width"]);
        Encode(r.Size().y, out["height"]);
    } else if (name == "text") {
        const auto* label = o.GetComponent<TextComponent>();
        if (!label) return Named(o) + " has no label";
        out = label->Text();
    } else if (name == "color") {
        // A label comes before an image when the object has both. Set picks in the same order, so
        // a colour written is the one read back.
        if (const auto* label = o.GetComponent<TextComponent>()) Encode(label->Color(), out);
        else if (const auto* image = o.GetComponent<Image>()) Encode(image->Color(), out);
        else return Named(o) + " has no label or image";
    } else if (name == "fill") {
        const auto* image = o.GetComponent<Image>();
        if (!image) return Named(o) + " has no image";
        Encode(image->FillAmount(), out);
    } else {
        std::string known;
        // The separator is left out while the list is empty, giving "name, active, ..." without a
        // leading comma.
        for (const std::string& n : Names()) known += (known.empty() ? "" : ", ") + n;
        return "unknown field \"" + std::string(name) + "\" of an object (without \"component\" an object has: " + known + ")";
    }
    return {};
}

std::string ObjectValues::Set(SceneObject& o, std::string_view name, const Json& value, LoadContext& ctx) {
    const std::string field(name);
    // Puts the field's name in front of a decoder's message, so a bad position reads "position:
    // ...". An empty text means success and must stay empty.
    auto failed = [&](const std::string& error) { return error.empty() ? error : field + ": " + error; };
    if (name == "name") {
        std::string v;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        o.SetName(std::move(v));
    } else if (name == "active") {
        bool v = false;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        o.SetActive(v);
    } else if (name == "position") {
        glm::vec3 v;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        o.GetTransform().SetPosition(v);
    } else if (name == "rotation") {
        glm::quat v;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        o.GetTransform().SetRotation(v);
    } else if (name == "scale") {
        glm::vec3 v;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        o.GetTransform().SetLocalScale(v);
    } else if (name == "text") {
        // Looked up before decoding, so an object without a label is reported as such whatever the
        // value was.
        auto* label = o.GetComponent<TextComponent>();
        if (!label) return Named(o) + " has no label";
        std::string v;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        label->SetText(std::move(v));
    } else if (name == "color") {
        glm::vec4 v;
        // Decoded before the component is chosen, as label and image take the same colour type; a
        // bad value is therefore reported ahead of a missing component.
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        if (auto* label = o.GetComponent<TextComponent>()) label->SetColor(v);
        else if (auto* image = o.GetComponent<Image>()) image->SetColor(v);
        else return Named(o) + " has no label or image";
    } else if (name == "fill") {
        auto* image = o.GetComponent<Image>();
        if (!image) return Named(o) + " has no image";
        float v = 0.0f;
        if (auto e = DecodeInto(v, value, ctx); !e.empty()) return failed(e);
        image->SetFillAmount(v);
    } else if (name == "screen_point" || name == "screen_rect") {
        // Both follow from where the object is, so the message points to the value that can be
        // set.
        return field + " is read-only (set position instead)";
    } else if (name == "active_in_hierarchy") {
        return field + " is read-only (set active instead)";
    } else {
        Json ignored;
        // Each name Get knows has its own branch above, so this call always ends in its "unknown
        // field" error. A name added to Get needs a branch here too: without one, Get would
        // succeed and the write would be reported as done without changing anything.
        return Get(o, name, ignored);  // names the object's fields
    }
    return {};
}

// An interface element is tapped at the centre of its rectangle and not at its pivot, which may
// lie on an edge or outside it. `x` and `y` are untouched on failure.
std::string ObjectValues::TapPoint(SceneObject& o, float& x, float& y) {
    if (const auto* rect = o.GetComponent<RectTransform>()) {
        const glm::vec2 c = rect->ScreenRectangle().Center();
        x = c.x;
        y = c.y;
        return {};
    }
    glm::vec3 p;
    if (std::string error = ScreenPoint(o, p); !error.empty()) return error;
    // A point behind the camera still projects to some x and y, so the depth has to rule it out;
    // zero, level with the camera, is refused too.
    if (p.z <= 0.0f) return Named(o) + " is behind the main camera";
    x = p.x;
    y = p.y;
    return {};
}

}  // namespace platform
