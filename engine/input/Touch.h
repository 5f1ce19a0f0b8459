#pragma once

#include <cstdint>
#include <vector>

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

/// Adds `touch` to the changes waiting for a frame. A move of a finger whose last waiting change is a
/// move takes that one's place: a frame sees where a finger is, not every step it took on the way.
inline void addTouch(std::vector<Touch>& waiting, const Touch& touch) {
    if (touch.phase == TouchPhase::Move)
        for (auto earlier = waiting.rbegin(); earlier != waiting.rend(); ++earlier) {
            if (earlier->id != touch.id) continue;
            if (earlier->phase != TouchPhase::Move) break;
            earlier->x = touch.x;
            earlier->y = touch.y;
            return;
        }
    waiting.push_back(touch);
}

}  // namespace dash
