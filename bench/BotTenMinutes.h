#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/HeapInUse.h"
#include "engine/core/Object.h"
#include "game/runner/Bot.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash::bench {

constexpr float kFrame = 1.f / 60.f;

/// The game opened at `scene` on a fresh store in `dir`, as a player reaches it.
inline std::unique_ptr<Session> sessionAt(const test::TempDir& dir, const std::string& scene) {
    SessionOptions options;
    options.dataDir = dir.path();
    options.contentDir = DASH_SOURCE_DIR "/content";
    options.scene = scene;
    std::string error;
    return Session::open(options, error);
}

/// Ten minutes of `scene` played by the bot: how fast the simulation runs, what a frame costs, the most
/// objects alive at once, and whether the heap in use stays flat between minute 1 and minute 10
/// (nothing grows without bound; the frame-time samples are reserved before either reading).
inline void botTenMinutes(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
        test::TempDir dir;
        auto session = sessionAt(dir, scene);
        if (!session) {
            state.SkipWithError(("the " + scene + " scene did not open").c_str());
            return;
        }
        auto bot = makeBot(session->world(), 7);
        std::vector<double> frameMicros;
        constexpr int kFrames = 60 * 60 * 10;
        frameMicros.reserve(kFrames);
        double heapAtMinute1 = 0;
        std::size_t mostObjects = 0;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const auto before = std::chrono::steady_clock::now();
            bot->beforeFrame(session->world());
            session->frame(kFrame);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
            if (i == 60 * 60) heapAtMinute1 = heapInUseKiB();
            if (i % 60 == 0) mostObjects = std::max(mostObjects, session->world().objects().size());
        }
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::vector<double> sorted = frameMicros;
        std::sort(sorted.begin(), sorted.end());
        state.counters["sim_seconds_per_wall_second"] = 600.0 / wallSeconds;
        state.counters["median_frame_us"] = sorted[sorted.size() / 2];
        state.counters["p99_frame_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["longest_frame_us"] = sorted.back();
        state.counters["most_objects"] = static_cast<double>(mostObjects);
        state.counters["heap_kib_minute1"] = heapAtMinute1;
        state.counters["heap_kib_minute10"] = heapInUseKiB();
    }
}

}  // namespace dash::bench
