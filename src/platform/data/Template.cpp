/*
 * Builds a checked ObjectList from template JSON and stamps out copies of it. FromString does the
 * parsing and checking up front, and the Instantiate overloads then only read the shared list, so
 * copying leaves the template unchanged. The overload with a pose wraps creation in a world batch,
 * while the other keeps the authored one.
 */
#include "platform/data/Template.h"

#include "platform/scene/World.h"
#include "platform/data/ContentDir.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/ObjectList.h"
#include "platform/data/ObjectListBuilder.h"
#include "platform/data/ObjectListParser.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

Template::Template(std::shared_ptr<const ObjectList> objects, std::string name)
    : m_objects(std::move(objects)), m_name(std::move(name)) {}

Template::~Template() = default;

SceneObject& Template::Instantiate(World& world, SceneObject* parent) const {
    auto scope = ObjectListBuilder::Instantiate(*m_objects, world, parent);
    return *scope->Root();
}

SceneObject& Template::Instantiate(World& world, const glm::vec3& position, const glm::quat& rotation,
                                   SceneObject* parent) const {
    // Placed before it wakes: Awake and OnEnable see the copy where it will be.
    world.BeginBatch();
    auto scope = ObjectListBuilder::Instantiate(*m_objects, world, parent);
    SceneObject& root = *scope->Root();
    // Replaces the root's authored pose. The values are in world space, so this has to follow the
    // attachment to `parent`.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    world.EndBatch();
    return root;
}

std::unique_ptr<Template> Template::FromString(std::string_view json, std::string file,
                                               std::filesystem::path contentDir) {
    if (contentDir.empty()) contentDir = ContentDir();
    // `file` is copied here, not moved, because it becomes the template's name below.
    auto doc = std::make_shared<const JsonDocument>(JsonDocument::Parse(json, file));
    auto list = ObjectListParser::Parse(std::move(doc), contentDir, true);
    ObjectListBuilder::Check(*list);
    return std::make_unique<Template>(std::move(list), std::move(file));
}

SceneObject& Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent) {
    // Needs a current world, since the caller passes none.
    return original.Instantiate(World::Current(), position, rotation, parent);
}

}  // namespace platform
