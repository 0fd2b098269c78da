#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/SceneInstance.h"
#include "platform/scene/SceneSource.h"

namespace platform {

struct ObjectList;
class World;

/// A scene file, parsed and checked (types, fields, values, references, placed templates
/// and the assets they use). Creating its objects cannot fail.
class SceneData : public PreparedScene {
public:
    explicit SceneData(std::shared_ptr<const ObjectList> objects);
    ~SceneData() override;

    /// `file` names the text in errors; assets and templates resolve under `contentDir`
    /// (default: the loaded content). Throws `DataError`.
    static std::unique_ptr<SceneData> FromString(std::string_view json, std::string file = "<scene>",
                                                 std::filesystem::path contentDir = {});
    /// Reads `path`; `file` names it in errors (default: the path as given).
    static std::unique_ptr<SceneData> FromFile(const std::filesystem::path& path, std::string file = {},
                                               std::filesystem::path contentDir = {});

    /// Adds the scene's objects to `world` and wakes them.
    void Instantiate(World& world) override;
    SceneInstance Create(World& world) const;

private:
    std::shared_ptr<const ObjectList> m_objects;
};

}  // namespace platform
