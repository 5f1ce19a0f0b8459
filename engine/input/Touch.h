#pragma once

#include <cstdint>

namespace dash {

/// What a finger did: went down, moved while down, or came up.
enum class TouchPhase : std::uint8_t { Down, Move, Up };

/// One change of one finger (or of the mouse, which is one more pointer), where the screen is 0..1
/// across and down, whatever its size in pixels.
struct Touch {
    /// Which finger: the same id from its down to its up; a later finger may reuse it.
    int id = 0;
    TouchPhase phase = TouchPhase::Down;
    /// Where it went down or moved to; a finger comes up where it was last seen.
    float x = 0.f;
    float y = 0.f;
};

}  // namespace dash
