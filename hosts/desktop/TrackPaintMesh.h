#pragma once

#include <glm/vec2.hpp>

#include "hosts/desktop/PrimitiveMesh.h"

namespace dash {

class TrackPaint;

/// The painted lines of a box's top face as flat quads lying on it, in the box's own unit axes
/// (the top face at y = 0.5, x and z from -0.5 to 0.5), so the box's placement carries them.
/// Drawn as surfaces of their own they leave the face itself the plainest program: a software
/// rasterizer pays for a painted pattern on every pixel of a long track, but for quads only where
/// they are.
struct TrackPaintMesh {
    /// Dashes between lanes, and stripes across the face, cut where a dash crosses them so that no
    /// two quads cover the same spot.
    MeshData dashes;
    MeshData stripes;
};

/// `faceSize` is the top face's size in scene units (x across, y along the box's z). A pattern too
/// dense to draw as quads (more than a 16-bit index can count) is cut off at the far end.
TrackPaintMesh buildTrackPaintMesh(const TrackPaint& paint, glm::vec2 faceSize);

}  // namespace dash
