#include "platform/data/ContentSceneSource.h"

#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/data/SceneData.h"

namespace platform {

ContentSceneSource::ContentSceneSource(std::filesystem::path contentDir, std::vector<ProjectSettings::SceneEntry> scenes)
    : m_contentDir(std::move(contentDir)), m_scenes(std::move(scenes)) {}

int ContentSceneSource::Count() const { return static_cast<int>(m_scenes.size()); }

std::string ContentSceneSource::NameAt(int index) const {
    if (index < 0 || index >= Count()) return {};
    return m_scenes[static_cast<std::size_t>(index)].name;
}

int ContentSceneSource::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string ContentSceneSource::FileOf(int index) const {
    return "scenes/" + m_scenes.at(static_cast<std::size_t>(index)).path + ".json";
}

std::unique_ptr<PreparedScene> ContentSceneSource::Prepare(int index) {
    if (index < 0 || index >= Count()) throw DataError(fmt::format("scene with build index {} is not in the build", index));
    const std::string file = FileOf(index);
    return SceneData::FromFile(m_contentDir / file, file, m_contentDir);
}

}  // namespace platform
