/*
 * Gives field decoders live objects, assets and templates for JSON that comes from outside,
 * resolving references at once and not after a load. EnterField and LeaveField keep a stack of
 * field names while a decoder works inwards, and Fail joins that stack into the error it throws.
 * Failures of the content library and of a reference's callback go through Fail too, so they carry
 * the same prefix.
 */
#include "platform/inspect/InspectLoadContext.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/ObjectIds.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/World.h"

namespace platform {

InspectLoadContext::InspectLoadContext(const TypeRegistry& registry, const World& world, std::filesystem::path contentDir)
    : m_registry(registry), m_world(world), m_contentDir(std::move(contentDir)) {}

void InspectLoadContext::Fail(std::string_view message) {
    std::string where;
    // An index such as "[2]" joins without a dot: "waves", "[2]", "delay" become "waves[2].delay".
    for (const std::string& f : m_fields) where += (where.empty() || f.front() == '[' ? "" : ".") + f;
    throw DataError(where.empty() ? std::string(message) : where + ": " + std::string(message));
}

// Calls `apply` before returning, so the object found is used at once and no pointer to it is kept
// here. With both keys present "object" wins and "path" is not looked at.
void InspectLoadContext::DeferReference(const Json& value,
                                        std::function<std::string(SceneObject&, const TypeInfo*)> apply) {
    if (!value.is_object()) Fail("expected a reference {\"object\": id} or {\"path\": \"Root/Child\"}, got " + value.dump());
    SceneObject* object = nullptr;
    if (auto id = value.find("object"); id != value.end()) {
        if (!id->is_number_integer()) Fail("\"object\" must be a whole number, got " + id->dump());
        object = ObjectIds::Find(id->get<std::int64_t>());
        if (!object) Fail("no object with id " + id->dump());
    } else if (auto path = value.find("path"); path != value.end()) {
        if (!path->is_string()) Fail("\"path\" must be a string, got " + path->dump());
        const auto found = ObjectPath::Find(m_world, path->get<std::string>());
        if (found.empty()) Fail("no object at path " + path->dump());
        // Several objects can share a path; the first one found is taken.
        object = found.front();
    } else {
        Fail("expected a reference {\"object\": id} or {\"path\": \"Root/Child\"}, got " + value.dump());
    }
    // Stays null when no "component" is given, which leaves the choice of component to `apply`. A
    // value that is not a string also leaves it null and so ends in the same error as an unknown
    // name.
    const TypeInfo* named = nullptr;
    if (auto c = value.find("component"); c != value.end()) {
        if (c->is_string()) named = m_registry.Find(c->get<std::string>());
        if (!named || named->kind != TypeKind::Component) Fail("unknown component type " + c->dump());
    }
    const std::string error = apply(*object, named);
    if (!error.empty()) Fail(error);
}

std::string InspectLoadContext::PathName(const Json& value, const char* key) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object())
        if (auto it = value.find(key); it != value.end() && it->is_string()) return it->get<std::string>();
    Fail(std::string("expected a path or {\"") + key + "\": path}, got " + value.dump());
    std::abort();  // Fail never returns; this keeps the compiler sure of it
}

DataAsset& InspectLoadContext::LoadAsset(const Json& value) {
    const std::string path = PathName(value, "asset");
    try {
        return ContentLibrary::Asset(m_contentDir, path);
    } catch (const DataError& e) {
        // Thrown again through Fail to put the names of the nested fields in front.
        Fail(e.what());
    }
    std::abort();
}

Template& InspectLoadContext::LoadTemplate(const Json& value) {
    const std::string path = PathName(value, "template");
    try {
        return ContentLibrary::TemplateAt(m_contentDir, path);
    } catch (const DataError& e) {
        Fail(e.what());
    }
    std::abort();
}

}  // namespace platform
