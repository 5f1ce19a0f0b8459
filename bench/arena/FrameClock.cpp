/*
 * Reads the steady clock once per frame hook and stores the gaps between consecutive hooks, then
 * quits the world when enough are held. The summary is worked out on demand from a sorted copy, so
 * the samples themselves stay in order of time.
 */
#include "bench/arena/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

namespace {
std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void FrameClock::onStart() {
    samples_.reserve(static_cast<std::size_t>(std::max(measuredFrames, 0)));
}

void FrameClock::onFrame() {
    const std::int64_t now = nowNanos();
    ++frames_;
    // The first hook has no earlier reading to subtract, hence the check on lastNanos_. With a
    // warm-up of 120, the first sample is the gap between hooks 120 and 121.
    if (frames_ > warmupFrames && lastNanos_ > 0 && !done()) samples_.push_back(now - lastNanos_);
    lastNanos_ = now;
    if (done()) world().quit();
}

FrameClock::Summary FrameClock::summary() const {
    Summary summary;
    summary.frames = samples_.size();
    if (samples_.empty()) return summary;
    std::vector<std::int64_t> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t m = sorted.size();
    const auto micros = [](double nanos) { return static_cast<std::int64_t>(std::llround(nanos / 1000.0)); };
    summary.medianMicros =
        m % 2 == 1
            ? micros(static_cast<double>(sorted[m / 2]))
            : micros((static_cast<double>(sorted[m / 2 - 1]) + static_cast<double>(sorted[m / 2])) / 2.0);
    // The rank counts from 1: 150 samples give ceil(148.5) = 149, which is index 148.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(m)));
    summary.p99Micros = micros(static_cast<double>(sorted[std::max<std::size_t>(rank, 1) - 1]));
    summary.meanMicros = static_cast<double>(std::accumulate(sorted.begin(), sorted.end(), std::int64_t{0})) /
                         static_cast<double>(m) / 1000.0;
    return summary;
}

}  // namespace dash
