#pragma once
#include <map>
#include <vector>

namespace platform {

class SceneObject;

/// The objects a scene file made, by their ids in the file.
struct SceneInstance {
    std::vector<SceneObject*> roots;       // file order
    std::map<int, SceneObject*> objects;   // by id; a placement's id names its template's root

    SceneObject* Find(int id) const {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
};

}  // namespace platform
