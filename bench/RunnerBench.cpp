#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/HeapInUse.h"
#include "game/runner/Bot.h"
#include "hosts/headless/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

constexpr float kFrame = 1.f / 60.f;

using bench::heapInUseKiB;

std::unique_ptr<Session> runnerSession(const test::TempDir& dir) {
    SessionOptions options;
    options.dataDir = dir.path();
    options.contentDir = DASH_SOURCE_DIR "/content";
    options.scene = "Runner";
    std::string error;
    return Session::open(options, error);
}

// Ten minutes of the runner played by the bot: how fast the simulation runs, what a frame costs,
// and whether the heap in use stays flat between minute 1 and minute 10 (nothing grows without
// bound; the frame-time samples are reserved before either reading).
void BM_RunnerBotTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        test::TempDir dir;
        auto session = runnerSession(dir);
        if (!session) {
            state.SkipWithError("the runner scene did not open");
            return;
        }
        auto bot = makeBot(session->world(), 7);
        std::vector<double> frameMicros;
        constexpr int kFrames = 60 * 60 * 10;
        frameMicros.reserve(kFrames);
        double heapAtMinute1 = 0;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const auto before = std::chrono::steady_clock::now();
            bot->beforeFrame(session->world());
            session->frame(kFrame);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
            if (i == 60 * 60) heapAtMinute1 = heapInUseKiB();
        }
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::vector<double> sorted = frameMicros;
        std::sort(sorted.begin(), sorted.end());
        state.counters["sim_seconds_per_wall_second"] = 600.0 / wallSeconds;
        state.counters["median_frame_us"] = sorted[sorted.size() / 2];
        state.counters["p99_frame_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["longest_frame_us"] = sorted.back();
        state.counters["heap_kib_minute1"] = heapAtMinute1;
        state.counters["heap_kib_minute10"] = heapInUseKiB();
    }
}
BENCHMARK(BM_RunnerBotTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// Reloading the runner scene as a player gets it: in the middle of a run the bot plays, with the
// track full of what the spawners made. Each reload is timed alone, after 20 s of play.
void BM_RunnerReload(benchmark::State& state) {
    test::TempDir dir;
    auto session = runnerSession(dir);
    if (!session) {
        state.SkipWithError("the runner scene did not open");
        return;
    }
    auto bot = makeBot(session->world(), 7);
    std::size_t objectsAtReload = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20 * 60; ++i) {
            bot->beforeFrame(session->world());
            session->frame(kFrame);
        }
        objectsAtReload += session->world().objects().size();
        session->world().loadScene("Runner");
        const auto before = std::chrono::steady_clock::now();
        session->frame(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
    state.counters["objects_at_reload"] = static_cast<double>(objectsAtReload) /
                                          static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_RunnerReload)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash
