#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

/// Numbers for scene objects that outside tools can hold on to: an object keeps its number
/// while it lives, and a number is never given twice in a process. Numbers are handed out
/// in the order objects are first asked about, so the same session numbers them the same.
class ObjectIds {
public:
    static std::int64_t IdOf(const SceneObject& object);
    /// The live object with this number, or null.
    static SceneObject* Find(std::int64_t id);

private:
    static ObjectIds& Instance();
    std::unordered_map<std::int64_t, Ref<SceneObject>> m_byId;
    std::unordered_map<const SceneObject*, std::int64_t> m_byObject;
    std::int64_t m_next = 1;
};

}  // namespace platform
