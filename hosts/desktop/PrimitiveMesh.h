#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/look/Look.h"

namespace dash {

/// One corner of a drawn surface, in the object's own axes.
struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

/// Triangles of a primitive, wound so that their front faces the outside in the engine's axes
/// (x right, y up, z forward: counter-clockwise as seen from outside in those axes).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

/// The most corners around a round shape: enough for a smooth outline and shine close up.
constexpr int kMostSegments = 32;

/// A primitive in the unit cube centred on the origin (a plane: the unit square at y = 0, facing up).
/// `capsuleHeightToWidth` is the capsule's drawn height over its width: its ends stay round once scaled.
/// Round shapes have `segments` corners around (4 to kMostSegments) and a quarter as many rings from
/// the equator to each pole: fewer for what is small on the screen.
MeshData buildPrimitive(Mesh shape, float capsuleHeightToWidth = 2.f, int segments = kMostSegments);

}  // namespace dash
