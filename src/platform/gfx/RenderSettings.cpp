/*
 * Turns a JSON object of render settings into a checked value and answers how many samples a
 * renderer gets. Load fills a local copy and hands it over only once all fields have passed.
 * SamplesFor then chooses between the two counts by looking for the listed names in the renderer's
 * own name.
 */
#include "platform/gfx/RenderSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/data/JsonDocument.h"

namespace platform {
namespace {
constexpr int kMostSamples = 16;

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool RenderSettings::Load(const std::filesystem::path& file, RenderSettings& out, std::string& error) {
    const std::string name = file.string();
    nlohmann::json doc;
    if (!ReadJsonObject(file, doc, error)) return false;
    // An unknown key is an error, so a misspelt setting is reported instead of quietly leaving its
    // default.
    for (const auto& item : doc.items())
        if (item.key() != "multisampling" && item.key() != "softwareMultisampling" && item.key() != "softwareRenderers") {
            error = name + ": \"" + item.key() + "\" is not a render setting";
            return false;
        }
    RenderSettings settings;
    if (!ReadWholeNumber(doc, "multisampling", 0, kMostSamples, "a whole number of samples", settings.multisampling, name, error) ||
        !ReadWholeNumber(doc, "softwareMultisampling", 0, kMostSamples, "a whole number of samples", settings.softwareMultisampling, name, error))
        return false;
    if (const auto list = doc.find("softwareRenderers"); list != doc.end()) {
        if (!list->is_array()) {
            error = name + ": \"softwareRenderers\" must be a list of renderer names";
            return false;
        }
        for (const auto& entry : *list) {
            if (!entry.is_string() || entry.get<std::string>().empty()) {
                error = name + ": \"softwareRenderers\" must hold only non-empty names";
                return false;
            }
            settings.softwareRenderers.push_back(entry.get<std::string>());
        }
    }
    // On any failure above, `out` keeps what it held before.
    out = std::move(settings);
    return true;
}

int RenderSettings::SamplesFor(const std::string& renderer) const {
    const std::string lower = Lower(renderer);
    // Substring match ignoring case: "llvmpipe" is found in "LLVMpipe (256 bits)". An empty name
    // would match every renderer, hence Load's refusal of them.
    const bool software = std::any_of(softwareRenderers.begin(), softwareRenderers.end(),
                                      [&](const std::string& n) { return lower.find(Lower(n)) != std::string::npos; });
    return software ? softwareMultisampling : multisampling;
}

}  // namespace platform
