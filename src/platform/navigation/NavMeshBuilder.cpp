/*
 * Turns collected triangles and box obstacles into a Detour navmesh and hands it to Navigation.
 * The Add methods only gather input, so they must come before Build, which leaves that input
 * untouched. Build runs Recast's stages in a fixed order, each feeding the next: voxels, filtered
 * spans, a compact field with obstacles cut and edges eroded, regions, contours, polygons and
 * detail heights. A stage that fails logs its name and ends the build before anything reaches
 * Navigation.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/navigation/Navigation.h"

namespace {
// Every walkable polygon carries this flag; the agents' query filter asks for it.
constexpr unsigned short kWalkableFlag = 1;
// Detour polygons hold at most six vertices, and dtCreateNavMeshData refuses a mesh with a larger
// limit.
constexpr int kMaxVertsPerPolygon = 6;

// Makes a Recast free function usable as a unique_ptr deleter, so an early return from Build
// releases the stages already made.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Returns false whatever the stage, so a failing step can log and leave Build in one statement.
bool Failed(const char* stage) {
    Log::Error(std::string("Navmesh not built: ") + stage + " failed");
    return false;
}
}  // namespace

void NavMeshBuilder::AddWalkableTriangles(const std::vector<Vec3>& vertices,
                                          const std::vector<int>& indices) {
    // Both checks run before anything is appended, so a bad batch leaves the earlier geometry as
    // it was.
    CB_CHECK_OR_RETURN(indices.size() % 3 == 0,
                       "Walkable triangles ignored: index count is not a multiple of 3");
    for (int i : indices)
        CB_CHECK_OR_RETURN(i >= 0 && static_cast<size_t>(i) < vertices.size(),
                           "Walkable triangles ignored: index " + std::to_string(i) + " is out of range");
    // Indices in a batch count from its own first vertex. With 12 floats already stored, base is 4
    // and index 2 becomes 6.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    for (size_t i = 0; i < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        Vec3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Recast judges slope by the normal's upward part, so a triangle wound downwards would
        // count as unwalkable. For (0,0,0), (1,0,0), (0,0,1) the normal's y is -1, and swapping
        // two corners turns it up.
        if (normal.y < 0) std::swap(b, c);
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
    }
}

void NavMeshBuilder::AddWalkableRectangle(const Vec3& center, const Vec2& size) {
    // size.y is the depth along z. The corners listed below wind downwards and rely on
    // AddWalkableTriangles to turn them.
    Vec3 h(size.x / 2, 0, size.y / 2);
    AddWalkableTriangles({center + Vec3(-h.x, 0, -h.z), center + Vec3(h.x, 0, -h.z),
                          center + Vec3(h.x, 0, h.z), center + Vec3(-h.x, 0, h.z)},
                         {0, 1, 2, 0, 2, 3});
}

void NavMeshBuilder::AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) {
    // A negative half extent would put the box's bottom above its top when Build marks its height
    // range.
    obstacles_.push_back({center, glm::abs(halfExtents), yawDegrees});
}

bool NavMeshBuilder::Build() const {
    CB_CHECK_OR_RETURN(!indices_.empty(), "Navmesh not built: no walkable triangles were given", false);
    CB_CHECK_OR_RETURN(settings.cellSize > 0 && settings.cellHeight > 0 && settings.agentHeight > 0 &&
                           settings.agentRadius >= 0,
                       "Navmesh not built: cell sizes and agent height must be positive", false);
    const int vertexCount = static_cast<int>(vertices_.size() / 3);
    const int triangleCount = static_cast<int>(indices_.size() / 3);

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding goes to the cautious side: height and radius up, climb down. With cells 0.3 wide
    // and 0.2 high, a height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.4
    // becomes 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Recast wants this length in cells, so it is divided by the cell size: 12 units at 0.5 a cell
    // is 24.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size changes with cellSize: 64 cells of 0.5
    // by 0.5 cover 16 square units. Smaller isolated regions are dropped.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVertsPerPolygon;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices_.data(), vertexCount, config.bmin, config.bmax);
    // Room above the highest floor, so a walker standing there has a span to stand in.
    config.bmax[1] += settings.agentHeight;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // False turns off Recast's own logging and timing, so failures are reported through Failed.
    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch))
        return Failed("heightfield");
    // Marking only changes triangles gentle enough to walk, so the steep ones keep the null area
    // but are still rasterised as solid.
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices_.data(), vertexCount,
                            indices_.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices_.data(), vertexCount, indices_.data(), areas.data(),
                              triangleCount, *solid, config.walkableClimb))
        return Failed("rasterising");
    // This filter can make low steps walkable again, so it runs first and the ledge and headroom
    // filters still test what it restored.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return Failed("compacting");
    solid.reset();
    // Obstacles are cut out before the erosion, so walkers keep their radius off them as off any edge.
    for (const Obstacle& o : obstacles_) {
        // Only yaw is applied, so the box stays upright and its footprint plus a height range
        // describe it fully.
        Quat yaw = EulerDegrees(0, o.yawDegrees, 0);
        float corners[4 * 3];
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            Vec3 p = o.center + yaw * Vec3(sx[i] * o.halfExtents.x, 0, sz[i] * o.halfExtents.z);
            corners[i * 3] = p.x;
            corners[i * 3 + 1] = p.y;
            corners[i * 3 + 2] = p.z;
        }
        // Only floors within the box's height range are cut. A box centred at height 3 with half
        // height 1 covers 2 to 4 and leaves a floor at 0 walkable.
        rcMarkConvexPolyArea(&context, corners, 4, o.center.y - o.halfExtents.y, o.center.y + o.halfExtents.y,
                             RC_NULL_AREA, *compact);
    }
    // Shrinks the area by the agent's radius, so a walker's centre can follow the mesh's edge
    // without its body crossing the real one.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return Failed("eroding");
    // The region step grows its regions from this distance field, so it has to be built first.
    if (!rcBuildDistanceField(&context, *compact)) return Failed("distance field");
    if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        return Failed("regions");

    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return Failed("contours");
    PolyMesh mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh))
        return Failed("polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *mesh, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
        return Failed("detail mesh");
    // The stages can all succeed with nothing left, for example when erosion eats a strip narrower
    // than twice the agent's radius.
    CB_CHECK_OR_RETURN(mesh->npolys > 0, "Navmesh not built: no walkable area is left", false);
    // Recast leaves polygon flags at zero, and a Detour filter passes only polygons sharing a flag
    // with it, so without this no path could be found.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = kWalkableFlag;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Failed("navmesh data");
    // Detour allocated this buffer, so it is copied into a vector and given back through dtFree.
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    Log::Info("Navmesh built: " + std::to_string(mesh->npolys) + " polygons");
    // The build counts as successful only if Navigation also loads the tile.
    return Navigation::Get().Load(tile);
}
