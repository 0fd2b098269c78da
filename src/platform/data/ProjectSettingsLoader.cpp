/*
 * Reads project settings from JSON, either from a file or from text, into a `ProjectSettings` that
 * starts with its default values. Both entry points go through `Read`, which handles the keys one
 * by one and keeps the default for a key that is absent. Keys may come in any order; collision
 * pairs are put off to the end because they refer to layers by name. The first bad value ends the
 * load through the context's `Fail`, so no partly read settings are returned.
 */
#include "platform/data/ProjectSettingsLoader.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/data/ContentContext.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonDocument.h"

namespace platform {
namespace {

// `out` is one of the two lists inside `s`. Each accepted entry is therefore visible to the
// duplicate check of the next one, within a list and across both.
void ReadScenes(const Json& v, ContentContext& ctx, const ProjectSettings& s, std::vector<ProjectSettings::SceneEntry>& out) {
    if (!v.is_array()) ctx.Fail("expected a list of {\"name\", \"path\"}");
    for (std::size_t i = 0; i < v.size(); ++i) {
        FieldScope item(ctx, ElementName(i));
        const Json& e = v[i];
        // With both keys present, a size of 2 rules out any other key.
        if (!e.is_object() || !e.contains("name") || !e.contains("path") || e.size() != 2)
            ctx.Fail("expected {\"name\": ..., \"path\": ...}, got " + e.dump());
        ProjectSettings::SceneEntry entry;
        {
            FieldScope f(ctx, "name");
            Decode(entry.name, e["name"], ctx);
        }
        {
            FieldScope f(ctx, "path");
            Decode(entry.path, e["path"], ctx);
        }
        // One name, one scene, whichever list it is in: loading by name must be unambiguous.
        for (const auto* list : {&s.scenes, &s.developmentScenes})
            for (const auto& other : *list)
                if (other.name == entry.name) ctx.Fail("scene \"" + entry.name + "\" is listed twice");
        out.push_back(std::move(entry));
    }
}

ProjectSettings Read(const JsonDocument& doc) {
    ContentContext ctx({}, doc.File());
    ctx.FailOnDuplicateKey(doc);
    const Json& root = doc.Root();
    if (!root.is_object()) ctx.Fail("expected an object of project settings");
    ProjectSettings s;
    // Points into `doc`, which outlives this function's use of it.
    const Json* ignore = nullptr;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        FieldScope scope(ctx, key);
        if (key == "scenes" || key == "developmentScenes") {
            ReadScenes(v, ctx, s, key == "scenes" ? s.scenes : s.developmentScenes);
        } else if (key == "tags") {
            Decode(s.tags, v, ctx);
            // The first tag that occurs more than once is reported, so the scope still names
            // "tags".
            for (std::size_t i = 0; i < s.tags.size(); ++i)
                if (std::count(s.tags.begin(), s.tags.end(), s.tags[i]) > 1)
                    ctx.Fail("tag \"" + s.tags[i] + "\" is listed twice");
        } else if (key == "layers") {
            std::vector<std::string> layers;
            Decode(layers, v, ctx);
            // A layer's position is its index, and the parser of scenes accepts indices 0 to 31.
            if (layers.size() > 32) ctx.Fail(fmt::format("at most 32 layers, got {}", layers.size()));
            // All slots are reset first, so default names beyond the end of a shorter list don't
            // survive.
            s.layers.fill("");
            for (std::size_t i = 0; i < layers.size(); ++i) {
                // Blank names may repeat, which lets them hold a place: ["A", "", "", "B"] puts B
                // at index 3.
                if (!layers[i].empty() && std::count(layers.begin(), layers.end(), layers[i]) > 1)
                    ctx.Fail("layer \"" + layers[i] + "\" is listed twice");
                s.layers[i] = layers[i];
            }
        } else if (key == "ignoreCollisions") {
            ignore = &v;
        } else if (key == "fixedTimeStep") {
            Decode(s.fixedTimeStep, v, ctx);
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // values.
            if (!(s.fixedTimeStep > 0.0f)) ctx.Fail("the fixed step must be more than 0");
        } else if (key == "worldBound") {
            Decode(s.worldBound, v, ctx);
            if (!(s.worldBound > 0.0f)) ctx.Fail("the world bound must be more than 0");
        } else if (key == "developmentBuild") {
            Decode(s.developmentBuild, v, ctx);
        } else {
            // The scope above has entered the key as a field; leaving it keeps the error at file
            // level, since the key is no known setting.
            ctx.LeaveField();
            ctx.Fail("unknown key \"" + key + "\"");
        }
    }
    // Pairs name layers, so they are read once every layer is known.
    if (ignore) {
        FieldScope scope(ctx, "ignoreCollisions");
        if (!ignore->is_array()) ctx.Fail("expected a list of layer pairs [\"A\", \"B\"]");
        for (std::size_t i = 0; i < ignore->size(); ++i) {
            FieldScope item(ctx, ElementName(i));
            const Json& pair = (*ignore)[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                ctx.Fail("expected a layer pair [\"A\", \"B\"], got " + pair.dump());
            // Both indices must be tested before use, because a negative one would turn into a
            // huge array index.
            const int a = s.LayerIndex(pair[0].get<std::string>());
            const int b = s.LayerIndex(pair[1].get<std::string>());
            if (a < 0) ctx.Fail("unknown layer \"" + pair[0].get<std::string>() + "\"");
            if (b < 0) ctx.Fail("unknown layer \"" + pair[1].get<std::string>() + "\"");
            // Both orders are cleared, so the table stays symmetric and can be read either way
            // round. A pair such as ["A", "A"] is accepted and stops a layer from colliding with
            // itself.
            s.collides[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = false;
            s.collides[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = false;
        }
    }
    return s;
}

}  // namespace

ProjectSettings ProjectSettingsLoader::Load(const std::filesystem::path& file, const std::string& display) {
    return Read(JsonDocument::Load(file, display));
}

ProjectSettings ProjectSettingsLoader::Parse(std::string_view json, const std::string& display) {
    return Read(JsonDocument::Parse(json, display));
}

}  // namespace platform
