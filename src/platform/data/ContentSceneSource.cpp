/*
 * Maps build indexes and scene names to scene files and prepares the chosen scene from its file.
 * The project's scenes and the development scenes form one index range, which EntryAt resolves for
 * the other methods. An index outside it gives an empty name from NameAt but a DataError from
 * FileOf and Prepare.
 */
#include "platform/data/ContentSceneSource.h"

#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/data/SceneData.h"

namespace platform {

ContentSceneSource::ContentSceneSource(std::filesystem::path contentDir, std::vector<ProjectSettings::SceneEntry> scenes,
                                       std::vector<ProjectSettings::SceneEntry> developmentScenes)
    : m_contentDir(std::move(contentDir)), m_scenes(std::move(scenes)), m_developmentScenes(std::move(developmentScenes)) {}

int ContentSceneSource::Count() const { return static_cast<int>(m_scenes.size()); }

int ContentSceneSource::LoadableCount() const { return Count() + static_cast<int>(m_developmentScenes.size()); }

const ProjectSettings::SceneEntry* ContentSceneSource::EntryAt(int index) const {
    if (index < 0 || index >= LoadableCount()) return nullptr;
    // With 3 build scenes and 2 development scenes, index 2 is the last build scene, 3 and 4 are
    // development entries 0 and 1, and 5 gives null.
    if (index < Count()) return &m_scenes[static_cast<std::size_t>(index)];
    return &m_developmentScenes[static_cast<std::size_t>(index - Count())];
}

std::string ContentSceneSource::NameAt(int index) const {
    const ProjectSettings::SceneEntry* entry = EntryAt(index);
    return entry ? entry->name : std::string();
}

int ContentSceneSource::IndexOf(std::string_view name) const {
    // The first match wins, so a build scene hides a development scene of the same name.
    for (int i = 0; i < LoadableCount(); ++i)
        if (EntryAt(i)->name == name) return i;
    return -1;
}

std::string ContentSceneSource::FileOf(int index) const {
    const ProjectSettings::SceneEntry* entry = EntryAt(index);
    if (!entry) throw DataError(fmt::format("scene with build index {} is not in the build", index));
    return "scenes/" + entry->path + ".json";
}

std::unique_ptr<PreparedScene> ContentSceneSource::Prepare(int index) {
    if (!EntryAt(index)) throw DataError(fmt::format("scene with build index {} is not in the build", index));
    const std::string file = FileOf(index);
    return SceneData::FromFile(m_contentDir / file, file, m_contentDir);
}

}  // namespace platform
