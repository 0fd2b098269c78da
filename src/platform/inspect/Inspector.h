#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SceneObject;
class DataAsset;
class TypeRegistry;
class World;
struct TypeInfo;
using Json = nlohmann::json;

/// What a read, write or call addresses: one component of a scene object (or the object's
/// own values when `component` is empty), a data asset, or a static class.
struct InspectTarget {
    SceneObject* object = nullptr;
    std::string component;
    DataAsset* asset = nullptr;
    const TypeInfo* staticType = nullptr;
};

/// The running game seen from outside, through the type registry: objects found by path,
/// name, tag or component type; registered fields and properties read and written as
/// JSON; registered methods without an argument called by name. Values are the game's own,
/// read when asked. Every operation answers an empty string, or one line saying what was
/// wrong; nothing is changed when it fails.
class Inspector {
public:
    Inspector(const TypeRegistry& registry, const World& world, std::filesystem::path contentDir);

    std::vector<SceneObject*> FindByPath(std::string_view path) const;
    std::vector<SceneObject*> FindByName(std::string_view name) const;
    std::vector<SceneObject*> FindByTag(std::string_view tag) const;
    std::string FindByComponent(std::string_view type, std::vector<SceneObject*>& out) const;
    /// `{id, name, path, active, active_in_hierarchy, components}`
    void Describe(const SceneObject& object, Json& out) const;

    /// An object named by its id (a number) or its path (a string).
    std::string ResolveObject(const Json& idOrPath, SceneObject*& out) const;
    /// A loaded data asset by its path ("buffs/SpeedBuff") or its last part ("SpeedBuff");
    /// an asset not loaded yet is loaded from the content folder by path.
    std::string ResolveAsset(std::string_view name, DataAsset*& out) const;
    std::string ResolveStatic(std::string_view name, const TypeInfo*& out) const;

    std::string Get(const InspectTarget& target, std::string_view field, Json& out) const;
    std::string Set(const InspectTarget& target, std::string_view field, const Json& value) const;
    std::string Call(const InspectTarget& target, std::string_view method) const;

private:
    struct Resolved {
        void* self = nullptr;  // the Tracked to read (null for a static class)
        const TypeInfo* type = nullptr;
        std::string label;  // "TeamScore", "asset \"buffs/SpeedBuff\"", ...
    };
    std::string Resolve(const InspectTarget& target, Resolved& out) const;
    const TypeInfo* DynamicType(const void* tracked) const;

    const TypeRegistry& m_registry;
    const World& m_world;
    std::filesystem::path m_contentDir;
};

}  // namespace platform
