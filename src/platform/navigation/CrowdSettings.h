#pragma once
#include <filesystem>
#include <string>

namespace platform {

/// How the agents on a walkable mesh steer, from content (`navigation/CrowdSettings.json`):
///   {"collisionQueryRadii": 12, "separationWeight": 2, "velocityBias": 0.5,
///    "adaptiveDivisions": 5, "adaptiveRings": 2, "adaptiveDepth": 2}
/// Fields left out keep these defaults.
struct CrowdSettings {
    /// How far around it an agent gathers walls and other agents to steer clear of, and
    /// keeps away from the others, in its own radii. Wider looks cost more every step.
    float collisionQueryRadii = 12.0f;
    /// How hard an agent keeps away from the agents near it (0: not at all).
    float separationWeight = 2.0f;
    /// Avoidance tries candidate velocities around a blend of the one it wants (1: all of it)
    /// and none: `adaptiveDivisions` directions on each of `adaptiveRings` rings, refined
    /// `adaptiveDepth` times around the best one.
    float velocityBias = 0.5f;
    int adaptiveDivisions = 5;
    int adaptiveRings = 2;
    int adaptiveDepth = 2;

    /// Reads `file`; false with `error` naming the file and the field for a bad one.
    static bool Load(const std::filesystem::path& file, CrowdSettings& out, std::string& error);
};

}  // namespace platform
