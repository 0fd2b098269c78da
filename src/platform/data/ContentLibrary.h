#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

class DataAsset;
class Template;

/// The process-wide store of data assets and templates, loaded once by path and kept for
/// the whole process (they outlive scenes and engines). Paths are relative to a content
/// folder's `assets/`, `templates/` or `resources/`, without the ".json". A failed load
/// keeps nothing. Loading needs a running engine (templates are checked by building them).
class ContentLibrary {
public:
    /// `assets/<path>.json`. Throws `DataError`.
    static DataAsset& Asset(const std::filesystem::path& contentDir, std::string_view path);
    /// `templates/<path>.json`. Throws `DataError`.
    static Template& TemplateAt(const std::filesystem::path& contentDir, std::string_view path);

    /// `resources/<name>.json`: a data asset (a "type" key) or a template (an "objects"
    /// list). Throws `DataError`.
    struct Resource {
        DataAsset* asset = nullptr;
        Template* templ = nullptr;
    };
    static Resource LoadResource(const std::filesystem::path& contentDir, std::string_view name);

    /// Every data asset loaded so far, ordered by path.
    static std::vector<DataAsset*> LoadedAssets();

    /// How many assets and templates are kept (tests of sharing).
    static std::size_t LoadedCount();
};

}  // namespace platform
