#pragma once
// The checked form of a scene or template file: every type and field already looked up,
// every value kept as its JSON so each copy decodes it afresh. Internal to the loaders.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/JsonDocument.h"
#include "platform/data/TypeInfo.h"

namespace platform {

class Template;

struct FieldValue {
    const FieldInfo* field = nullptr;
    const Json* value = nullptr;
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldValue> fields;
};

/// Object properties; a plain object has them all, a template placement or an override
/// only those it changes.
struct ObjectProps {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
};

/// A change a scene makes to one object or component of a template it places.
struct OverridePlan {
    int object = 0;         // index into the template's objects
    int templateId = 0;     // that object's id in the template file
    int component = -1;     // index into that object's components; -1: object properties
    std::string componentName;
    ObjectProps props;
    std::optional<bool> enabled;
    std::vector<FieldValue> fields;
};

struct ObjectPlan {
    int id = 0;
    int parent = -1;  // index into the same list
    bool keepAlive = false;
    ObjectProps props;
    std::vector<ComponentPlan> components;
    const Template* placed = nullptr;  // a template placement (templates live for the process)
    std::vector<OverridePlan> overrides;
};

struct ObjectList {
    std::string file;  // as errors name it
    std::filesystem::path contentDir;
    std::shared_ptr<const JsonDocument> document;
    std::vector<ObjectPlan> objects;  // file order
    std::unordered_map<int, int> indexById;
    int root = -1;  // the one root of a template
};

}  // namespace platform
