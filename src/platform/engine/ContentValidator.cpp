/*
 * Loads a whole content folder and gathers what fails, so one run can report many problems instead
 * of stopping at the first. Each loader runs through Check, which counts it and turns a DataError
 * into one report line; any other exception passes out of Validate. project.json goes first
 * because its scene lists are then compared with the files on disk.
 */
#include "platform/engine/ContentValidator.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/engine/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ProjectSettingsLoader.h"
#include "platform/data/SceneData.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

/// The .json files under `dir`, as paths relative to it, sorted.
std::vector<std::string> JsonFiles(const fs::path& dir) {
    // A missing folder gives an empty list, so content without, say, templates/ is no error.
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), dir).generic_string());
    // Directory iteration has no fixed order; sorting keeps the report lines in the same order
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Drops the five characters of ".json": "props/box.json" becomes "props/box". Callers pass only
// paths from JsonFiles, which end that way.
std::string WithoutExtension(const std::string& path) { return path.substr(0, path.size() - 5); }

template <class F>
void Check(ContentValidator::Report& report, F&& load) {
    ++report.filesChecked;
    try {
        load();
    } catch (const DataError& e) {
        report.errors.emplace_back(e.what());
    }
}

}  // namespace

ContentValidator::Report ContentValidator::Validate(Engine& engine, const fs::path& contentDir) {
    Report report;
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        report.errors.push_back(fmt::format("content folder \"{}\" does not exist", contentDir.string()));
        return report;
    }
    // Keeps its defaults when the load below throws, and the checks after it still run.
    ProjectSettings settings;
    Check(report, [&] { settings = ProjectSettingsLoader::Load(contentDir / "project.json"); });
    engine.SetSettings(settings);
    // Listed scenes are checked for existence only, outside filesChecked; parsing happens in the
    // folder walk below, which also covers unlisted scenes.
    for (const auto* list : {&settings.scenes, &settings.developmentScenes})
        for (const auto& scene : *list)
            if (!fs::is_regular_file(contentDir / "scenes" / (scene.path + ".json"), ec))
                report.errors.push_back(
                    fmt::format("project.json: scene \"{}\": scenes/{}.json: file not found", scene.name, scene.path));

    for (const std::string& f : JsonFiles(contentDir / "scenes"))
        Check(report, [&] { SceneData::FromFile(contentDir / "scenes" / f, "scenes/" + f, contentDir); });
    for (const std::string& f : JsonFiles(contentDir / "templates"))
        Check(report, [&] { ContentLibrary::TemplateAt(contentDir, WithoutExtension(f)); });
    for (const std::string& f : JsonFiles(contentDir / "assets"))
        Check(report, [&] { ContentLibrary::Asset(contentDir, WithoutExtension(f)); });
    for (const std::string& f : JsonFiles(contentDir / "resources"))
        Check(report, [&] { ContentLibrary::LoadResource(contentDir, WithoutExtension(f)); });
    return report;
}

}  // namespace platform
