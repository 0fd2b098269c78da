/*
 * Turns a triangle soup into one serialised Detour tile in a single pass through Recast. The
 * triangles become a voxel heightfield, then a compact heightfield split into regions, then
 * outlines, polygons and height detail, each stage reading what the one before it produced. A
 * stage that fails ends the bake at once with its own error text and an empty tile. Before
 * packing, `FlagMainArea` decides which polygons keep the walk flag, and the surface is moved down
 * by the half cell that was put under the grid.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <numeric>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "platform/navigation/NavMeshFlags.h"

namespace platform {
namespace {

// One overload per Recast type, so each object goes back through its matching free function; the
// early returns in `Build` rely on this to release what they hold.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Detour also stops at six vertices per polygon, so a larger value here would make packing the
// tile fail.
constexpr int kVertsPerPoly = 6;

/// Union-find over the polygons' shared edges; every polygon outside the component with
/// the largest floor area loses its walk flag.
int FlagMainArea(const rcPolyMesh& mesh, std::vector<unsigned short>& flags) {
    const int n = mesh.npolys;
    const int nvp = mesh.nvp;
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the root of a component and points each visited entry at its grandparent on the way,
    // so later lookups walk shorter chains. Lookups therefore write to `parent` too.
    auto find = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
            i = parent[static_cast<std::size_t>(i)];
        }
        return i;
    };
    std::vector<double> area(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        // Each polygon takes 2 * nvp entries: first its vertex indices, padded with
        // RC_MESH_NULL_IDX when it has fewer than nvp, then one neighbour per edge.
        const unsigned short* p = &mesh.polys[i * 2 * nvp];
        double a = 0.0;
        int count = 0;
        while (count < nvp && p[count] != RC_MESH_NULL_IDX) ++count;
        for (int j = 0; j < count; ++j) {
            const unsigned short* va = &mesh.verts[p[j] * 3];
            const unsigned short* vb = &mesh.verts[p[(j + 1) % count] * 3];
            // Shoelace sum over x and z, in cells, which is enough because areas are only compared
            // with each other. A rectangle of 10 by 4 cells sums to 80 either way round, and half
            // of that is its area, 40.
            a += static_cast<double>(va[0]) * vb[2] - static_cast<double>(vb[0]) * va[2];
            const unsigned short nei = p[nvp + j];
            // A neighbour with the high bit set marks a border edge and is not a polygon index, so
            // it must not reach `find`.
            if (nei != RC_MESH_NULL_IDX && !(nei & 0x8000)) parent[static_cast<std::size_t>(find(i))] = find(nei);
        }
        area[static_cast<std::size_t>(i)] = std::abs(a) * 0.5;
    }
    std::vector<double> componentArea(static_cast<std::size_t>(n), 0.0);
    // Areas are added up at each component's root only; the other entries stay zero. Of two
    // equally large components, the one whose root has the lower index wins.
    for (int i = 0; i < n; ++i) componentArea[static_cast<std::size_t>(find(i))] += area[static_cast<std::size_t>(i)];
    const int main = static_cast<int>(std::max_element(componentArea.begin(), componentArea.end()) - componentArea.begin());
    int dropped = 0;
    flags.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const bool walkable = mesh.areas[i] == RC_WALKABLE_AREA && find(i) == main;
        flags[static_cast<std::size_t>(i)] = walkable ? kNavFlagWalk : 0;
        if (!walkable) ++dropped;
    }
    return dropped;
}

// The browser build links an older Recast whose rasteriser reports nothing; a failure there
// shows up later as an empty mesh, which the bake reports on its own.
bool RasterizeTriangles(rcContext& ctx, const float* verts, int nverts, const int* tris, const unsigned char* areas,
                        int ntris, rcHeightfield& solid, int climb) {
#if CARTBRAWL_RECAST_SNAPSHOT
    rcRasterizeTriangles(&ctx, verts, nverts, tris, areas, ntris, solid, climb);
    return true;
#else
    return rcRasterizeTriangles(&ctx, verts, nverts, tris, areas, ntris, solid, climb);
#endif
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    Result result;
    if (geometry.Empty()) {
        result.error = "no static geometry to bake";
        return result;
    }
    // Both cell sizes are divisors below, so zero has to be turned away here. A radius of zero is
    // accepted and erodes nothing.
    if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f || s.agentHeight <= 0.0f || s.agentRadius < 0.0f) {
        result.error = "cell size, cell height and agent height must be positive";
        return result;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    // Recast marks a triangle when its normal's y exceeds the cosine of this angle. Staying under
    // 90 degrees keeps that threshold above zero, so upright walls are not marked walkable.
    cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.0f, 89.9f);
    // Height and radius round up and climb rounds down, so the grid never grants an agent more
    // than its settings do. With the defaults, 2.0 m becomes 20 cells of clearance, 0.4 m a climb
    // of 4, and 0.5 m / 0.15 m = 3.33 a radius of 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(std::max(0.0f, s.maxClimb) / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are cell counts, so their size on the ground follows the cell size: at 0.15 m,
    // 64 cells are 1.44 square metres and 400 cells are 9.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    const glm::vec3 lo = geometry.BoundsMin();
    const glm::vec3 hi = geometry.BoundsMax();
    // Comparisons with NaN are false, so the size limits below would let such bounds through.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(lo.z) || !std::isfinite(hi.x) ||
        !std::isfinite(hi.y) || !std::isfinite(hi.z)) {
        result.error = "the static geometry does not lie at finite positions";
        return result;
    }
    // Refused before any memory is taken: the grid's cells per side, and its height in cells
    // (the voxel spans hold at most RC_SPAN_MAX_HEIGHT).
    const double across = std::max(static_cast<double>(hi.x) - lo.x, static_cast<double>(hi.z) - lo.z);
    // At 0.15 m per cell, a level 300 m wide needs 2000 cells and fits the default limit of 2048;
    // one of 310 m needs 2067 and is refused.
    const double cellsAcross = std::ceil(across / s.cellSize);
    // Includes the agent's height added above the geometry further down, and one more cell for the
    // half cell added under it.
    const double cellsUp = std::ceil((static_cast<double>(hi.y) - lo.y + s.agentHeight) / s.cellHeight) + 1.0;
    if (cellsAcross > s.maxCellsPerSide || cellsUp > RC_SPAN_MAX_HEIGHT) {
        result.error = fmt::format(
            "the static geometry spans {:.1f} x {:.1f} x {:.1f} m, {:.0f} x {:.0f} cells; the build settings allow at most "
            "{} cells across (cell size {} m) and {} up (cell height {} m)",
            static_cast<double>(hi.x) - lo.x, static_cast<double>(hi.y) - lo.y, static_cast<double>(hi.z) - lo.z,
            cellsAcross, cellsUp, s.maxCellsPerSide, s.cellSize, RC_SPAN_MAX_HEIGHT, s.cellHeight);
        return result;
    }
    // Starting the grid half a cell under the lowest geometry puts floors of whole-cell
    // heights in the middle of a cell, away from rounding flips; the surface, which
    // rasterising leaves on top of the floor's cell, is lowered by that half cell below.
    const float lift = 0.5f * cfg.ch;
    cfg.bmin[0] = lo.x;
    cfg.bmin[1] = lo.y - lift;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    cfg.bmax[1] = hi.y + s.agentHeight;
    cfg.bmax[2] = hi.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Logging and timers are switched off, so `result.error` is the only trace of which stage
    // failed.
    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.error = "could not create the voxel grid";
        return result;
    }
    const float* verts = geometry.Vertices().data();
    const int* tris = geometry.Indices().data();
    const int nverts = geometry.VertexCount();
    const int ntris = geometry.TriangleCount();
    // Triangles start out as unwalkable and only those within the slope limit are marked. The
    // steep ones are still rasterised, so they block the space they fill.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!RasterizeTriangles(ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb)) {
        result.error = "could not rasterise the geometry";
        return result;
    }
    // This filter has to come before the ledge filter, because it makes low obstacles walkable
    // again and would otherwise undo what the ledge filter removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // The order matters: erosion trims the area by the agent radius first, the distance field
    // measures what is left, and the regions are grown from that field. The first failure skips
    // the rest.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        result.error = "could not partition the walkable area";
        return result;
    }
    // The solid voxels are not read again, so their memory goes before the next stages allocate.
    // The compact heightfield stays until the height detail has sampled it.
    solid.reset();

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        result.error = "could not trace the walkable outlines";
        return result;
    }
    RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
        result.error = "could not build the walkable polygons";
        return result;
    }
    // `FlagMainArea` picks the largest of the component areas and so needs at least one polygon.
    if (mesh->npolys == 0) {
        result.error = "the geometry has no walkable surface";
        return result;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        result.error = "could not build the height detail";
        return result;
    }
    chf.reset();
    contours.reset();

    std::vector<unsigned short> flags;
    result.droppedPolygonCount = FlagMainArea(*mesh, flags);
    // Counts the dropped polygons as well, since they stay in the tile without a walk flag.
    result.polygonCount = mesh->npolys;
    // Detail vertices hold world heights, so each one is lowered on its own.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= lift;

    dtNavMeshCreateParams params;
    // Fields not set below must read as zero, which for the off-mesh connections means there are
    // none.
    std::memset(&params, 0, sizeof(params));
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in metres, not in the cell counts held by `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    std::copy(mesh->bmin, mesh->bmin + 3, params.bmin);
    std::copy(mesh->bmax, mesh->bmax + 3, params.bmax);
    // Polygon vertices are whole cells counted from this origin, so moving it lowers them all.
    // With cells 0.1 m high, a floor at 0 lies in a cell from -0.05 to 0.05 and its surface comes
    // out at 0.05; an origin of -0.10 brings it back to 0.
    params.bmin[1] -= lift;
    params.bmax[1] -= lift;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        result.error = "could not pack the navigation tile";
        return result;
    }
    // The buffer comes from Detour's allocator, so it is copied out and given back with `dtFree`.
    result.tile.assign(data, data + size);
    dtFree(data);
    return result;
}

}  // namespace platform
