#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneSource.h"

namespace platform {

/// The build's scenes from a content folder: `scenes/<path>.json` for each entry of the
/// project's scene list, in build order, then the development scenes after them.
class ContentSceneSource : public SceneSource {
public:
    ContentSceneSource(std::filesystem::path contentDir, std::vector<ProjectSettings::SceneEntry> scenes,
                       std::vector<ProjectSettings::SceneEntry> developmentScenes = {});

    int Count() const override;
    int LoadableCount() const override;
    std::string NameAt(int index) const override;
    int IndexOf(std::string_view name) const override;
    /// Reads and checks the whole scene; throws `DataError` and touches no world.
    std::unique_ptr<PreparedScene> Prepare(int index) override;

    /// "scenes/<path>.json"
    std::string FileOf(int index) const;

private:
    std::filesystem::path m_contentDir;
    const ProjectSettings::SceneEntry* EntryAt(int index) const;

    std::vector<ProjectSettings::SceneEntry> m_scenes;
    std::vector<ProjectSettings::SceneEntry> m_developmentScenes;
};

}  // namespace platform
