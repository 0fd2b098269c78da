/*
 * Points an engine at a content folder. The folder check and the parse of project.json come before
 * any change to the engine, so when either throws, its settings and scene source stay as they
 * were.
 */
#include "platform/engine/Content.h"

#include "platform/core/DataError.h"
#include "platform/data/ContentDir.h"
#include "platform/data/ContentSceneSource.h"
#include "platform/data/ProjectSettingsLoader.h"
#include "platform/engine/Engine.h"

namespace platform {

void LoadContent(Engine& engine, const std::filesystem::path& contentDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec))
        throw DataError("content folder \"" + contentDir.string() + "\" does not exist");
    ProjectSettings settings = ProjectSettingsLoader::Load(contentDir / "project.json");
    // Copied out here because the settings are moved into the engine before the scene source takes
    // these lists.
    auto scenes = settings.scenes;
    auto developmentScenes = settings.developmentScenes;
    engine.SetSettings(std::move(settings));
    engine.SetSceneSource(std::make_unique<ContentSceneSource>(contentDir, std::move(scenes), std::move(developmentScenes)));
    SetContentDir(contentDir);
}

}  // namespace platform
