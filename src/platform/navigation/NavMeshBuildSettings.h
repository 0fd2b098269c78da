#pragma once

namespace platform {

/// How a walkable mesh is baked: the agent it is made for and the voxel grid the
/// geometry is sampled on. Lengths in metres, slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // walls and obstacles are kept this far from the walkable area
    float agentHeight = 2.0f;   // minimum clearance under a ceiling
    float maxClimb = 0.4f;      // highest step an agent walks up
    float maxSlope = 45.0f;     // steepest walkable incline
    float cellSize = 0.15f;     // horizontal voxel size
    float cellHeight = 0.1f;    // vertical voxel size
    /// The widest voxel grid a bake may use, in cells per side: the bake's memory and time
    /// grow with its square, so a level spread wider than this is refused, not baked.
    int maxCellsPerSide = 2048;
};

}  // namespace platform
