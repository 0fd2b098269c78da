/*
 * Turns a JSON file into the link between an animator and a figure's pose. Load fills the
 * parameter names once; after that Drives tells whether an animator runs the named controller, and
 * Read looks the names up on it to fill the pose input each time it is called. The names are the
 * only state, and Read does not check Drives itself, so the caller pairs them.
 */
#include "platform/gfx/CharacterFigureBinding.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/data/JsonDocument.h"
#include "platform/gfx/CharacterFigure.h"

namespace platform {

bool CharacterFigureBinding::Load(const std::filesystem::path& file, CharacterFigureBinding& out, std::string& error) {
    nlohmann::json doc;
    if (!ReadJsonObject(file, doc, error)) return false;
    // Filled aside and moved to `out` at the end, so a failed Load leaves the caller's binding as
    // it was.
    CharacterFigureBinding binding;
    const auto controller = doc.find("controller");
    if (controller == doc.end() || !controller->is_string() || controller->get<std::string>().empty()) {
        error = file.string() + ": \"controller\" must name the figures' animator controller";
        return false;
    }
    binding.controller = controller->get<std::string>();
    // Each accepted key with the field it fills. Matching is exact, so "Speed" is refused as a key
    // while "speed" is taken.
    const std::pair<const char*, std::string*> names[] = {
        {"speed", &binding.speed},         {"speedMultiplier", &binding.speedMultiplier},
        {"carrying", &binding.carrying},   {"falling", &binding.falling},
        {"fallFront", &binding.fallFront}, {"intro", &binding.intro},
        {"introPose", &binding.introPose}, {"angry", &binding.angry}};
    if (const auto parameters = doc.find("parameters"); parameters != doc.end()) {
        if (!parameters->is_object()) {
            error = file.string() + ": \"parameters\" must be an object";
            return false;
        }
        for (const auto& [key, value] : parameters->items()) {
            std::string* slot = nullptr;
            for (const auto& [name, target] : names)
                if (key == name) slot = target;
            if (!slot) {
                error = file.string() + ": parameters: \"" + key + "\" is not a pose input";
                return false;
            }
            if (!value.is_string()) {
                error = file.string() + ": parameters: \"" + key + "\" must be an animator parameter's name";
                return false;
            }
            *slot = value.get<std::string>();
        }
    }
    out = std::move(binding);
    return true;
}

// An unloaded binding has an empty controller and matches nothing, even an animator whose
// controller path is empty too.
bool CharacterFigureBinding::Drives(const Animator& animator) const {
    const AnimatorController* c = animator.Controller();
    return !controller.empty() && c && c->AssetPath() == controller;
}

void CharacterFigureBinding::Read(const Animator& a, CharacterPoseInput& in) const {
    // An unnamed parameter, or one this animator lacks, gives 0 or false without being fetched.
    auto num = [&](const std::string& name) { return !name.empty() && a.HasParameter(name) ? a.GetFloat(name) : 0.0f; };
    auto flag = [&](const std::string& name) { return !name.empty() && a.HasParameter(name) && a.GetBool(name); };
    in.speed = num(speed);
    in.speedMultiplier = num(speedMultiplier);
    in.carrying = flag(carrying);
    in.falling = flag(falling);
    in.fallFront = flag(fallFront);
    in.intro = flag(intro);
    // The pose number arrives as a float; rounding turns 1.9999 into 2, where a plain cast would
    // give 1.
    in.introPose = static_cast<int>(std::lround(num(introPose)));
    in.angry = flag(angry);
}

}  // namespace platform
