#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SceneObject;
class LoadContext;
using Json = nlohmann::json;

/// A scene object's own values, read and written by name from outside: "name", "active",
/// "active_in_hierarchy" (read-only),
/// "position" (world), "rotation" (world, Euler degrees), "scale" (local), "screen_point"
/// (a world object through the main camera: [x, y, depth]; an interface element: its pivot),
/// "screen_rect" (an interface element: {"x", "y", "width", "height"}, x right and y up
/// from the bottom-left corner), "text" and "color" of its label (or the color of its
/// image) and "fill" of its image.
class ObjectValues {
public:
    static const std::vector<std::string>& Names();
    /// Empty on success, else what was wrong.
    static std::string Get(SceneObject& object, std::string_view name, Json& out);
    /// Values decode like fields of their type, through `ctx`.
    static std::string Set(SceneObject& object, std::string_view name, const Json& value, LoadContext& ctx);
    /// Where a tap on the object lands: the centre of its screen rect, else its screen point.
    static std::string TapPoint(SceneObject& object, float& x, float& y);
};

}  // namespace platform
