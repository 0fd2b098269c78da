/*
 * Numbers objects through two maps in one process-wide instance, address to number and number to
 * Ref; IdOf fills and prunes both together, while Find only reads.
 */
#include "platform/scene/ObjectIds.h"

#include "platform/scene/SceneObject.h"

namespace platform {

ObjectIds& ObjectIds::Instance() {
    static ObjectIds ids;
    return ids;
}

std::int64_t ObjectIds::IdOf(const SceneObject& object) {
    ObjectIds& ids = Instance();
    auto it = ids.m_byObject.find(&object);
    if (it != ids.m_byObject.end()) {
        // The address may belong to a newer object than the one numbered: check the lifeline.
        if (ids.m_byId[it->second].Get() == &object) return it->second;
        // Both entries go, so the newcomer at this address gets a fresh number below and the old
        // number finds nothing.
        ids.m_byId.erase(it->second);
        ids.m_byObject.erase(it);
    }
    const std::int64_t id = ids.m_next++;
    ids.m_byId.emplace(id, Ref<SceneObject>(const_cast<SceneObject*>(&object)));
    ids.m_byObject.emplace(&object, id);
    return id;
}

SceneObject* ObjectIds::Find(std::int64_t id) {
    ObjectIds& ids = Instance();
    auto it = ids.m_byId.find(id);
    if (it == ids.m_byId.end()) return nullptr;
    SceneObject* object = it->second.Get();
    // An object marked for destruction can still be in memory, so a non-null Ref alone does not
    // mean it is live.
    if (!object || object->IsDestroyed()) return nullptr;
    return object;
}

}  // namespace platform
