#pragma once

#include "engine/core/ComponentClass.h"

namespace dash::surfaceRanges {

// What a navigation surface's settings may be (world units and degrees). The ends keep every number the
// build derives from them (cells a side, cells of height, climb and radius in cells) far inside an int,
// and a grid of them inside what the build can hold; a scene asking for more is refused where it is read.

/// Cell width: below a centimetre an arena's grid is millions of cells a side.
inline constexpr FieldRange kCellSize{0.01, 10};
/// Cell height.
inline constexpr FieldRange kCellHeight{0.01, 10};
/// Agents' radius.
inline constexpr FieldRange kAgentRadius{0, 50};
/// Agents' height: above zero, or nothing stands on the surface.
inline constexpr FieldRange kAgentHeight{0.01, 50};
/// The highest step agents take.
inline constexpr FieldRange kMaxClimb{0, 50};
/// The steepest slope agents walk, in degrees.
inline constexpr FieldRange kMaxSlope{0, 90};

}  // namespace dash::surfaceRanges
