/*
 * Turns boxes into a Detour navigation mesh. Boxes are gathered as world-space triangles in a
 * SurfaceGeometry; buildNavMesh then checks the settings, voxelises the triangles with Recast,
 * cuts the walkable cells into polygons and packs those into the one tile of a mesh. Each stage
 * reads what the one before it left, so the order is fixed, and a failed stage fills error and
 * returns null. Last, the mesh is narrowed to its largest connected piece by flags alone: the
 * other polygons stay in it with flag 0.
 */
#include "engine/navigation/SurfaceBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

#include "engine/core/NumberText.h"
#include "engine/navigation/SurfaceRanges.h"

namespace dash {

namespace {
// Recast's grid has a cell per cellSize along x and z; beyond this many cells a side the build would
// take seconds and hundreds of megabytes, which is never what a phone scene wants.
constexpr int kMaxGridSide = 4096;
// Detour takes at most six vertices per polygon, so a larger number here would make
// dtCreateNavMeshData fail.
constexpr int kVerticesPerPolygon = 6;
constexpr float kMaxEdgeLength = 12.f;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;

// Recast's objects come from its own allocator and must go back through the matching rcFree call,
// not delete. With these deleters in unique_ptr, each early return of buildNavMesh frees what was
// made so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Shoelace sum over x and z, so height is ignored and a slope counts by its footprint. The
// absolute value makes the winding irrelevant. For corners (0,0), (2,0), (2,3), (0,3) the terms
// are 0, 6, 6, 0, and half of 12 gives 6.
float polygonArea(const dtMeshTile& tile, const dtPoly& poly) {
    float twice = 0.f;
    for (int i = 0; i < poly.vertCount; ++i) {
        const float* a = &tile.verts[poly.verts[i] * 3];
        const float* b = &tile.verts[poly.verts[(i + 1) % poly.vertCount] * 3];
        twice += a[0] * b[2] - b[0] * a[2];
    }
    return std::abs(twice) * 0.5f;
}

// Agents that start on a box top or inside a box would walk nowhere: only the piece of surface with the
// largest area stays walkable.
void keepLargestPiece(dtNavMesh& mesh) {
    const dtNavMesh& constMesh = mesh;
    const dtMeshTile* tile = constMesh.getTile(0);
    if (!tile || !tile->header) return;
    const int count = tile->header->polyCount;
    // Piece number per polygon, -1 while not reached. Pieces are numbered in the order they are
    // found, so a piece's number is also its index in areas.
    std::vector<int> piece(static_cast<std::size_t>(count), -1);
    std::vector<float> areas;
    std::vector<int> open;
    for (int start = 0; start < count; ++start) {
        if (piece[static_cast<std::size_t>(start)] >= 0) continue;
        const int id = static_cast<int>(areas.size());
        areas.push_back(0.f);
        open.assign(1, start);
        piece[static_cast<std::size_t>(start)] = id;
        // Flood fill with an explicit stack over the links between neighbouring polygons. A
        // polygon gets its number when it is pushed, not when it is popped, so it enters the stack
        // once and its area is added once.
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const dtPoly& poly = tile->polys[at];
            areas.back() += polygonArea(*tile, poly);
            for (unsigned link = poly.firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
                const int next = static_cast<int>(mesh.decodePolyIdPoly(tile->links[link].ref));
                if (next < 0 || next >= count || piece[static_cast<std::size_t>(next)] >= 0) continue;
                piece[static_cast<std::size_t>(next)] = id;
                open.push_back(next);
            }
        }
    }
    const int largest = static_cast<int>(std::max_element(areas.begin(), areas.end()) - areas.begin());
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < count; ++i)
        mesh.setPolyFlags(base | static_cast<dtPolyRef>(i),
                          piece[static_cast<std::size_t>(i)] == largest ? kWalkableFlag : 0);
}
}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void SurfaceGeometry::addBox(const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& size) {
    const int first = static_cast<int>(vertices.size() / 3);
    const glm::vec3 half = size * 0.5f;
    glm::vec3 corners[8];
    // Bits 0, 1 and 2 of the corner number pick the high side on x, y and z, so corner 5 is high
    // x, low y, high z. kFaces relies on this numbering.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local =
            centre + glm::vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                               (corner & 4) ? half.z : -half.z);
        corners[corner] = glm::vec3(toWorld * glm::vec4(local, 1.f));
        vertices.insert(vertices.end(), {corners[corner].x, corners[corner].y, corners[corner].z});
    }
    glm::vec3 middle(0.f);
    for (const glm::vec3& corner : corners)
        middle += corner * 0.125f;
    // Each face as two triangles; Recast takes a face as walkable from its winding, so each triangle is
    // turned to face away from the box's middle, whatever the rotation or mirroring of the object.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& face : kFaces) {
        const int halves[2][3] = {{face[0], face[1], face[2]}, {face[0], face[2], face[3]}};
        for (const auto& tri : halves) {
            const glm::vec3& a = corners[tri[0]];
            const glm::vec3& b = corners[tri[1]];
            const glm::vec3& c = corners[tri[2]];
            const glm::vec3 normal = glm::cross(b - a, c - a);
            // Swapping the last two indices turns the triangle over. For an untransformed unit box
            // at the origin, the low-y triangle 0, 1, 5 has normal (0, -1, 0) and offset y -0.5,
            // product 0.5, and is kept; the high-y triangle 2, 3, 7 has the same normal but offset
            // y 0.5, product -0.5, and becomes 2, 7, 3, facing up.
            const bool outward = glm::dot(normal, (a + b + c) / 3.f - middle) >= 0.f;
            triangles.insert(triangles.end(), {first + tri[0], first + (outward ? tri[1] : tri[2]),
                                               first + (outward ? tri[2] : tri[1])});
        }
    }
}

NavMeshPtr buildNavMesh(const SurfaceGeometry& geometry, const SurfaceSettings& s, std::string& error) {
    if (geometry.empty()) {
        error = "there is no static solid collider to make it from";
        return nullptr;
    }
    // The same ranges the scene files are read with, for settings made in code.
    const std::pair<const char*, std::pair<float, FieldRange>> ranged[] = {
        {"cellSize", {s.cellSize, surfaceRanges::kCellSize}},
        {"cellHeight", {s.cellHeight, surfaceRanges::kCellHeight}},
        {"agentRadius", {s.agentRadius, surfaceRanges::kAgentRadius}},
        {"agentHeight", {s.agentHeight, surfaceRanges::kAgentHeight}},
        {"maxClimb", {s.maxClimb, surfaceRanges::kMaxClimb}},
        {"maxSlope", {s.maxSlope, surfaceRanges::kMaxSlope}}};
    // Must come before the divisions below: the lower ends of the cell ranges keep cellSize and
    // cellHeight from being 0.
    for (const auto& [name, setting] : ranged) {
        const auto& [value, range] = setting;
        if (!range.holds(value)) {
            error = std::string(name) + " must be from " + numberText(range.least) + " to " +
                    numberText(range.most) + ", got " + numberText(value);
            return nullptr;
        }
    }
    rcContext context(false);
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);

    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    // The range admits 90 degrees, but the cosine Recast compares a face's normal with is then
    // about 0, and a vertical wall could pass as walkable. So 90 becomes 89.
    config.walkableSlopeAngle = std::clamp(s.maxSlope, 0.f, 89.f);
    // Recast counts these in cells. Height and radius round up and climb rounds down, so rounding
    // errs towards less walkable surface. With the defaults, 2 / 0.2 gives 10, 0.4 / 0.2 gives 2,
    // and 0.5 / 0.3 = 1.67 gives 2.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    config.maxSimplificationError = kMaxSimplificationError;
    config.minRegionArea = kMinRegionCells;
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = kVerticesPerPolygon;
    config.detailSampleDist = s.cellSize * 6.f;
    config.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(geometry.vertices.data(), vertexCount, config.bmin, config.bmax);
    // The grid's sides in double before any cast to int: a huge ground (or a fine cell) gives sides far
    // past an int, and a float cast of those is undefined (it came out negative and passed the limit).
    const double sideX = std::floor((static_cast<double>(config.bmax[0]) - config.bmin[0]) / config.cs + 0.5);
    const double sideZ = std::floor((static_cast<double>(config.bmax[2]) - config.bmin[2]) / config.cs + 0.5);
    // Written as a negated <= so that a NaN side is refused too. At a cellSize of 0.3 the limit is
    // about 1228 units a side.
    if (!(sideX <= kMaxGridSide) || !(sideZ <= kMaxGridSide)) {
        error = "the scene is " + numberText(sideX) + " x " + numberText(sideZ) +
                " cells at this cellSize, more than " + std::to_string(kMaxGridSide) + " a side";
        return nullptr;
    }
    config.width = static_cast<int>(sideX);
    config.height = static_cast<int>(sideZ);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    // Must start at 0, Recast's null area: rcMarkWalkableTriangles writes only to the triangles
    // that are flat enough and leaves the others untouched.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb)) {
        error = "the colliders could not be voxelised";
        return nullptr;
    }
    // This filter only adds walkable spans, those within a climb of a walkable one below, while
    // the next two take spans away at ledges and under low ceilings. Run last, it could switch
    // removed spans on again.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    // The chain stops at the first failure, as each step needs the one before. Erosion by the
    // radius comes before the regions, so that the polygons mark where an agent's centre may be,
    // and rcBuildRegions reads the distance field.
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        error = "the walkable area could not be divided into regions";
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polygons(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!contours || !polygons || !detail ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) ||
        !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        error = "the walkable area could not be turned into polygons";
        return nullptr;
    }
    // Caught here because dtCreateNavMeshData also fails on an empty mesh, and its error would
    // name the wrong cause.
    if (polygons->npolys == 0) {
        error = "no part of the colliders is walkable for these agents";
        return nullptr;
    }
    // Recast leaves every flag at 0, which the query filter takes as "never walk here".
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts in config.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    std::copy(polygons->bmin, polygons->bmin + 3, params.bmin);
    std::copy(polygons->bmax, polygons->bmax + 3, params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the polygons could not be packed for Detour (too many vertices?)";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // On success the mesh owns data; on failure it is still ours and goes back with dtFree, which
    // matches Detour's allocation.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour refused the navigation mesh";
        return nullptr;
    }
    // Only after init: Detour builds the links that the flood fill follows when the tile is added.
    keepLargestPiece(*mesh);
    return mesh;
}

}  // namespace dash
