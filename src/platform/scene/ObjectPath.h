#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class World;

/// Scene objects named by path: the names from the root down, joined by "/" ("Canvas/Tap
/// To Start"). Objects kept across scene loads are roots like any other.
class ObjectPath {
public:
    static std::string Of(const SceneObject& object);
    /// Every live object at `path`, in creation and sibling order (names may repeat).
    static std::vector<SceneObject*> Find(const World& world, std::string_view path);
};

}  // namespace platform
