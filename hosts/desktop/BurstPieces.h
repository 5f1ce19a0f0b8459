#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/look/Look.h"
#include "engine/look/LookEffects.h"

namespace dash {

/// One thing to draw of a burst: a piece flying out or the ring that pops.
struct BurstPiece {
    Mesh shape = Mesh::Box;
    glm::mat4 model{1.f};
    Colour colour;
};

/// The pieces of every live burst at game time `now`, appended to `out`.
void burstPieces(const std::vector<LookEffects::Burst>& bursts, double now, std::vector<BurstPiece>& out);

}  // namespace dash
