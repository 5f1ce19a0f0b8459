#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Registration.h"

namespace dash {

/// Times whole frames by the wall clock: a frame's cost is the time between two calls of this hook,
/// so it holds physics, navigation, every behaviour and the world's own book-keeping. After the
/// warm-up it keeps `measuredFrames` samples, then asks the game to quit.
class FrameClock : public Behaviour {
    DASH_COMPONENT(FrameClock, Behaviour)

    /// Frames run before the first sample (the enemies' first walk-in is not what is measured).
    int warmupFrames = 120;
    int measuredFrames = 1200;

    static void describe(Fields<FrameClock>& f) {
        f("warmupFrames", &FrameClock::warmupFrames)("measuredFrames", &FrameClock::measuredFrames);
    }

    /// Median, 99th percentile (nearest rank) and mean of the samples, in microseconds.
    struct Summary {
        std::int64_t medianMicros = 0;
        std::int64_t p99Micros = 0;
        double meanMicros = 0;
        std::size_t frames = 0;
    };
    Summary summary() const;
    const std::vector<std::int64_t>& samplesNanos() const { return samples_; }
    bool done() const { return samples_.size() >= static_cast<std::size_t>(measuredFrames); }
    /// Frame hooks heard so far.
    std::int64_t frames() const { return frames_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    std::int64_t frames_ = 0;
    std::int64_t lastNanos_ = 0;
    std::vector<std::int64_t> samples_;
};

}  // namespace dash
