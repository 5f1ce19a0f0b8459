#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace dash {

/// The agents a surface is cut for, and how fine its grid is (world units and degrees).
struct SurfaceSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float maxClimb = 0.4f;
    float maxSlope = 45.f;
};

/// Triangles in world space that a surface is made from.
struct SurfaceGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int>
        triangles;  // three vertex indices each, wound so that the face's outside is up for Recast

    /// The box of `size` around `centre` in the axes of `toWorld`.
    void addBox(const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& size);
    bool empty() const { return triangles.empty(); }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// Voxelises the geometry and makes a one-tile navigation mesh of its walkable part. Walkable pieces that
/// cannot be reached from the largest connected piece (box tops, floor shut inside a box) are switched
/// off. On failure: nullptr and what went wrong in `error`.
NavMeshPtr buildNavMesh(const SurfaceGeometry& geometry, const SurfaceSettings& settings, std::string& error);

/// The polygons an agent may walk on carry this flag.
constexpr unsigned short kWalkableFlag = 1;

}  // namespace dash
