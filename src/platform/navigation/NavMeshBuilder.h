#pragma once
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace platform {

/// Voxelises a triangle soup into a single-tile walkable mesh. The result is the
/// serialised tile that `NavMesh::Create` loads.
///
/// Two corrections on top of the plain voxel pipeline:
///  - the surface is lowered by the half cell that rasterising adds on top of every floor,
///    so agents stand on the geometry instead of hovering above it;
///  - only the largest connected walkable area stays walkable. The tops of obstacles (and
///    any other patch no agent can walk to) are kept in the mesh with no walk flags, so
///    queries never snap an agent or a destination onto them.
class NavMeshBuilder {
public:
    struct Result {
        std::vector<unsigned char> tile;  // empty on failure
        std::string error;
        int polygonCount = 0;
        int droppedPolygonCount = 0;  // polygons cut off from the main walkable area
    };
    static Result Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};

}  // namespace platform
