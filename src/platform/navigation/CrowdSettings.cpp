/*
 * Reads crowd steering settings from a JSON object and checks each against its range before any
 * reach the caller. Load refuses unknown keys first, then fills a local copy through the number
 * readers, and hands it over only when all fields passed.
 */
#include "platform/navigation/CrowdSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/data/JsonDocument.h"

namespace platform {
namespace {

// The avoidance pattern's limits (the library's own).
constexpr int kMostDivisions = 32;
constexpr int kMostRings = 4;
constexpr int kMostDepth = 8;
// In agent radii: an agent of radius 0.5 would look at most 25 units around it.
constexpr float kWidestQuery = 50.0f;

// A missing field counts as success and leaves `out` at the default it came with.
bool ReadNumber(const nlohmann::json& doc, const char* field, float low, float high, float& out,
                const std::string& file, std::string& error) {
    const auto it = doc.find(field);
    if (it == doc.end()) return true;
    // Comparing as double checks the value as written: 1.00000001 is refused for a limit of 1,
    // though as a float it would round to exactly 1. The negated comparisons also turn down NaN.
    if (!it->is_number() || !(it->get<double>() >= low) || !(it->get<double>() <= high)) {
        error = fmt::format("{}: \"{}\" must be a number from {:g} to {:g}", file, field, low, high);
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

bool CrowdSettings::Load(const std::filesystem::path& file, CrowdSettings& out, std::string& error) {
    const std::string name = file.string();
    nlohmann::json doc;
    if (!ReadJsonObject(file, doc, error)) return false;
    static const char* const kFields[] = {"collisionQueryRadii", "separationWeight", "velocityBias",
                                          "adaptiveDivisions", "adaptiveRings", "adaptiveDepth"};
    // A misspelt key would otherwise go unnoticed, with its field silently keeping the default.
    for (const auto& item : doc.items()) {
        bool known = false;
        for (const char* f : kFields) known = known || item.key() == f;
        if (!known) {
            error = name + ": \"" + item.key() + "\" is not a crowd setting";
            return false;
        }
    }
    // Starts from the defaults, not from what `out` held. The chain stops at the first bad field,
    // so `error` describes that one.
    CrowdSettings s;
    if (!ReadNumber(doc, "collisionQueryRadii", 0.5f, kWidestQuery, s.collisionQueryRadii, name, error) ||
        !ReadNumber(doc, "separationWeight", 0.0f, 100.0f, s.separationWeight, name, error) ||
        !ReadNumber(doc, "velocityBias", 0.0f, 1.0f, s.velocityBias, name, error) ||
        !ReadWholeNumber(doc, "adaptiveDivisions", 1, kMostDivisions, "a whole number", s.adaptiveDivisions, name, error) ||
        !ReadWholeNumber(doc, "adaptiveRings", 1, kMostRings, "a whole number", s.adaptiveRings, name, error) ||
        !ReadWholeNumber(doc, "adaptiveDepth", 1, kMostDepth, "a whole number", s.adaptiveDepth, name, error))
        return false;
    out = s;
    return true;
}

}  // namespace platform
