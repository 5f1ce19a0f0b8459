#pragma once

#include <chrono>

#include "engine/core/World.h"

namespace dash {

/// The real time of each frame for a host that shows the game: the time since the last frame, held to
/// a limit so that a stall (a window drag, a slow disk, a tab brought back) never moves the game on by
/// more than a twentieth of a second, and one fixed step for the first frame, which has no last one.
class FrameClock {
public:
    static constexpr float kMaxFrameSeconds = 1.f / 20.f;
    static constexpr float kFirstFrameSeconds = World::kStepFrameSeconds;

    /// The next frame's time in seconds.
    float next();
    /// The next frame counts as a first one again (after the game was away: a hidden page).
    void restart() { started_ = false; }

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace dash
