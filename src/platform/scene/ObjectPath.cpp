/*
 * Converts between objects and their paths: one way climbs the parents, the other splits the path
 * and walks down from each root, matching one name per level and gathering every match.
 */
#include "platform/scene/ObjectPath.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {
// The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The end position itself is allowed, so a trailing slash yields a last empty part: "A/" gives
    // "A" and "".
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

void Collect(SceneObject& object, const std::vector<std::string_view>& parts, std::size_t depth,
             std::vector<SceneObject*>& out) {
    // A mismatch or a destroyed object prunes its whole subtree. The depth stays in range because
    // the walk stops at the last part.
    if (object.IsDestroyed() || object.Name() != parts[depth]) return;
    if (depth + 1 == parts.size()) {
        out.push_back(&object);
        return;
    }
    for (SceneObject* child : object.Children()) Collect(*child, parts, depth + 1, out);
}
}  // namespace

std::string ObjectPath::Of(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

std::vector<SceneObject*> ObjectPath::Find(const World& world, std::string_view path) {
    std::vector<SceneObject*> out;
    // Split would give one empty part here, which would match roots with an empty name.
    if (path.empty()) return out;
    const std::vector<std::string_view> parts = Split(path);
    for (SceneObject* root : world.Roots()) Collect(*root, parts, 0, out);
    return out;
}

}  // namespace platform
