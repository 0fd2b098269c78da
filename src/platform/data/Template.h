#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/fwd.hpp>

namespace platform {

class SceneObject;
class World;
struct ObjectList;

/// An authored object tree (a `templates/*.json` file or a template resource), checked
/// when loaded. Each copy is independent: its components are fresh and the references
/// between the template's own objects point at the copy's objects.
class Template {
public:
    Template(std::shared_ptr<const ObjectList> objects, std::string name);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The path under `templates/` (or the resource name) it was loaded from.
    const std::string& Name() const { return m_name; }

    /// Copies the template into `world`: the root at the world `position` and `rotation`,
    /// under `parent` when given; `Awake`/`OnEnable` run before this returns.
    SceneObject& Instantiate(World& world, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr) const;
    /// Copies the template with the root's authored local position and rotation.
    SceneObject& Instantiate(World& world, SceneObject* parent = nullptr) const;

    /// A template from JSON text (fixtures); `file` names it in errors, references to
    /// assets and templates resolve under `contentDir` (default: the loaded content).
    /// Throws `DataError`.
    static std::unique_ptr<Template> FromString(std::string_view json, std::string file = "<template>",
                                                std::filesystem::path contentDir = {});

    const ObjectList& Objects() const { return *m_objects; }

private:
    std::shared_ptr<const ObjectList> m_objects;
    std::string m_name;
};

/// Copies `original` into the running engine's world.
SceneObject& Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent = nullptr);

}  // namespace platform
