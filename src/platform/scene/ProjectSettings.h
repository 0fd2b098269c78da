#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Build-wide settings from `content/project.json`.
struct ProjectSettings {
    struct SceneEntry {
        std::string name;  // "Level 1"
        std::string path;  // file under content/scenes/, without the extension
    };
    std::vector<SceneEntry> scenes;  // build index order
    /// Scenes kept for development (tests, tools): loadable by name, never part of the
    /// build's count; they take the indices after the build's scenes.
    std::vector<SceneEntry> developmentScenes;
    std::vector<std::string> tags{"Untagged", "MainCamera", "Player"};
    std::array<std::string, 32> layers{"Default"};
    /// collides[a][b]: whether layer a and layer b interact (symmetric).
    std::array<std::array<bool, 32>, 32> collides = AllCollide();
    float fixedTimeStep = 0.02f;
    /// Authored positions and sizes lie within ± this many metres on every axis.
    float worldBound = 10000.0f;
    bool developmentBuild = false;

    /// Index of the layer named `name`, or -1.
    int LayerIndex(std::string_view name) const {
        for (int i = 0; i < 32; ++i)
            if (!layers[static_cast<std::size_t>(i)].empty() && layers[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }
    const std::string& LayerName(int index) const { return layers.at(static_cast<std::size_t>(index)); }
    bool LayersCollide(int a, int b) const {
        return collides.at(static_cast<std::size_t>(a)).at(static_cast<std::size_t>(b));
    }

    static std::array<std::array<bool, 32>, 32> AllCollide() {
        std::array<std::array<bool, 32>, 32> m{};
        for (auto& row : m) row.fill(true);
        return m;
    }
};

}  // namespace platform
