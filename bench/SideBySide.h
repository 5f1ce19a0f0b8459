#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace dash::bench {

/// Times our frame and the bare libraries' frame one after the other in the same iteration, so that
/// machine load hits both alike, and reports both means and their ratio. The benchmark's own time is
/// our frame alone (it runs with manual time): a column that added both would describe neither.
class SideBySide {
public:
    template <class Ours, class Bare>
    void frame(benchmark::State& state, Ours&& ours, Bare&& bare) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        bare();
        oursTime_ += middle - start;
        bareTime_ += Clock::now() - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }

    /// Writes "our_frame_ms", `bareCounter` and "overhead_ratio".
    void report(benchmark::State& state, const char* bareCounter) const {
        const double oursMs = std::chrono::duration<double, std::milli>(oursTime_).count();
        const double bareMs = std::chrono::duration<double, std::milli>(bareTime_).count();
        const auto n = static_cast<double>(state.iterations());
        state.counters["our_frame_ms"] = oursMs / n;
        state.counters[bareCounter] = bareMs / n;
        state.counters["overhead_ratio"] = bareMs > 0.0 ? oursMs / bareMs : 0.0;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime_{};
    Clock::duration bareTime_{};
};

}  // namespace dash::bench
