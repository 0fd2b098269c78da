/*
 * Loads assets, templates and resources from JSON on first request and hands out the single kept
 * copy afterwards. A request checks its path, derives a key from the file's absolute location and
 * looks in the store; only a miss takes a LoadingGuard, reads the document and builds the object.
 * The result is stored once it is complete, so a throw on the way leaves no entry. Loading can
 * re-enter these functions when a file names another asset or template, and the guard's list of
 * open files is what stops cycles.
 */
#include "platform/data/ContentLibrary.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/data/ContentContext.h"
#include "platform/data/DataAsset.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/ObjectListBuilder.h"
#include "platform/data/ObjectListParser.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

struct Store {
    // Owning through unique_ptr keeps each object at a fixed address when the map rehashes, so
    // references handed out earlier stay valid as more files load.
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> assets;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates;
    std::vector<std::string> loading;  // files being loaded, outermost first
};
Store& TheStore() {
    // Kept until the process ends and never torn down: assets may be referenced from
    // anywhere, including other statics, up to the very end.
    static Store* store = new Store();
    return *store;
}

/// The checked file name of `path` under `folder`, as errors name it ("assets/teams/Team1.json").
std::string DisplayName(std::string_view folder, std::string_view path) {
    const fs::path p(path);
    // The root name test matters on Windows, where "C:teams" counts as relative yet points to
    // another place.
    bool safe = !path.empty() && p.is_relative() && !p.has_root_name();
    for (const auto& part : p)
        if (part == ".." || part == ".") safe = false;
    if (!safe) throw DataError(fmt::format("\"{}\" is not a path inside {}/", path, folder));
    // The extension is appended below, so "teams/Team1.json" would otherwise look for
    // "teams/Team1.json.json".
    if (p.extension() == ".json") throw DataError(fmt::format("\"{}\": write the path without \".json\"", path));
    return fmt::format("{}/{}.json", folder, path);
}

std::string Key(const fs::path& contentDir, const std::string& display) {
    // Making the path absolute lets relative and absolute spellings of one content folder share an
    // entry. The normalization is textual and does not follow symbolic links. The leading folder
    // in `display` keeps assets, templates and resources of the same name apart.
    return (fs::absolute(contentDir) / display).lexically_normal().string();
}

/// Marks a file as being loaded, so a file that comes back to itself fails instead of
/// recursing forever.
class LoadingGuard {
public:
    LoadingGuard(const std::string& key, const std::string& display) {
        auto& loading = TheStore().loading;
        // Throwing here leaves the guard unconstructed, so its destructor does not run and the
        // outer load's entry stays in the list.
        if (std::find(loading.begin(), loading.end(), key) != loading.end())
            throw DataError(display + ": loads itself (through a template placement or a reference)");
        loading.push_back(key);
    }
    // Guards are nested locals released in reverse order, so the last entry is this guard's own.
    ~LoadingGuard() { TheStore().loading.pop_back(); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

std::unique_ptr<DataAsset> LoadAssetDocument(const JsonDocument& doc, const fs::path& contentDir, std::string assetPath) {
    ContentContext ctx(contentDir, doc.File());
    ctx.FailOnDuplicateKey(doc);
    const Json& root = doc.Root();
    if (!JsonIsObject(root)) ctx.Fail("expected an asset {\"type\": ..., fields...}");
    const Json* typeValue = JsonMember(root, "type", ctx);
    if (!typeValue || !JsonIsString(*typeValue)) ctx.Fail("an asset needs a \"type\"");
    std::string typeName;
    Decode(typeName, *typeValue, ctx);
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type) ctx.Fail("unknown asset type \"" + typeName + "\"");
    if (type->kind != TypeKind::Asset) ctx.Fail("\"" + typeName + "\" is a component type, not a data asset");
    if (!type->createAsset) ctx.Fail("asset type \"" + typeName + "\" is abstract");
    ctx.Location().component = "asset type " + typeName;
    // The order matters from here: create with defaults, set the path, load the fields, then call
    // OnLoaded. Fields missing from the file keep what createAsset gave them.
    std::unique_ptr<DataAsset> asset = type->createAsset();
    asset->SetAssetPath(std::move(assetPath));
    JsonForEachMember(root, ctx, [&](const std::string& key, const Json& value) {
        if (key == "type") return;
        const FieldInfo* field = type->FindField(key);
        if (!field) ctx.Fail("unknown field \"" + key + "\"");
        FieldScope scope(ctx, key);
        field->load(*asset, value, ctx);
    });
    asset->OnLoaded();
    return asset;
}

std::unique_ptr<Template> LoadTemplateDocument(std::shared_ptr<const JsonDocument> doc, const fs::path& contentDir,
                                               std::string name) {
    auto list = ObjectListParser::Parse(std::move(doc), contentDir, true);
    // The check runs before the template takes the list over, so a list it rejects by throwing
    // never reaches the store.
    ObjectListBuilder::Check(*list);
    return std::make_unique<Template>(std::move(list), std::move(name));
}

}  // namespace

DataAsset& ContentLibrary::Asset(const fs::path& contentDir, std::string_view path) {
    const std::string display = DisplayName("assets", path);
    const std::string key = Key(contentDir, display);
    Store& store = TheStore();
    // This lookup comes before the guard because a stored asset is complete: two files can share
    // it without looking like a cycle.
    if (auto it = store.assets.find(key); it != store.assets.end()) return *it->second;
    LoadingGuard guard(key, display);
    const JsonDocument doc = JsonDocument::Load(contentDir / display, display);
    auto asset = LoadAssetDocument(doc, contentDir, std::string(path));
    return *store.assets.emplace(key, std::move(asset)).first->second;
}

Template& ContentLibrary::TemplateAt(const fs::path& contentDir, std::string_view path) {
    const std::string display = DisplayName("templates", path);
    const std::string key = Key(contentDir, display);
    Store& store = TheStore();
    if (auto it = store.templates.find(key); it != store.templates.end()) return *it->second;
    LoadingGuard guard(key, display);
    auto doc = std::make_shared<const JsonDocument>(JsonDocument::Load(contentDir / display, display));
    auto templ = LoadTemplateDocument(std::move(doc), contentDir, std::string(path));
    // Nested loads may have added other templates since the lookup above, so the insertion goes by
    // key and not by the earlier iterator.
    return *store.templates.emplace(key, std::move(templ)).first->second;
}

ContentLibrary::Resource ContentLibrary::LoadResource(const fs::path& contentDir, std::string_view name) {
    const std::string display = DisplayName("resources", name);
    const std::string key = Key(contentDir, display);
    Store& store = TheStore();
    // The kind of a resource is unknown until its file is read, so a repeated request has to
    // search both maps.
    if (auto it = store.assets.find(key); it != store.assets.end()) return {it->second.get(), nullptr};
    if (auto it = store.templates.find(key); it != store.templates.end()) return {nullptr, it->second.get()};
    LoadingGuard guard(key, display);
    auto doc = std::make_shared<const JsonDocument>(JsonDocument::Load(contentDir / display, display));
    ContentContext probe(contentDir, display);
    // JsonMember fails on a non-object, hence the test before it; a list at the root goes on to
    // LoadAssetDocument, which reports it. A file with both "objects" and "type" loads as a
    // template.
    const bool isTemplate = JsonIsObject(doc->Root()) && JsonMember(doc->Root(), "objects", probe) != nullptr;
    if (isTemplate) {
        auto templ = LoadTemplateDocument(std::move(doc), contentDir, std::string(name));
        return {nullptr, store.templates.emplace(key, std::move(templ)).first->second.get()};
    }
    auto asset = LoadAssetDocument(*doc, contentDir, std::string(name));
    return {store.assets.emplace(key, std::move(asset)).first->second.get(), nullptr};
}

std::vector<DataAsset*> ContentLibrary::LoadedAssets() {
    std::vector<DataAsset*> out;
    for (const auto& [key, asset] : TheStore().assets) out.push_back(asset.get());
    // The hash map's iteration order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const DataAsset* a, const DataAsset* b) { return a->AssetPath() < b->AssetPath(); });
    return out;
}

std::size_t ContentLibrary::LoadedCount() { return TheStore().assets.size() + TheStore().templates.size(); }

}  // namespace platform
