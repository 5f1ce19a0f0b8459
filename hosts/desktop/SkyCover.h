#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace dash {

/// A flat convex face that is certainly drawn opaque this frame: its corners in order, in the world.
using CoveringFace = std::array<glm::vec3, 4>;

/// Where the sky must be drawn: the screen in `bands` strips from bottom to top (in the screen's -1..1
/// units), less the part of each strip that one of `covering` certainly covers once projected with
/// `viewProjection` (clipped at the near and far planes, and kept `margin` inside its edges, in the
/// same units, so that no pixel the face's own triangles leave out is taken). The sky is drawn
/// behind everything, so every pixel it skips there only saves the work of finding it hidden.
/// Returns triangles, three corners each.
std::vector<glm::vec2> skyPieces(const glm::mat4& viewProjection, const std::vector<CoveringFace>& covering,
                                 int bands, glm::vec2 margin);

}  // namespace dash
