#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "game/runner/Bot.h"
#include "hosts/headless/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

constexpr float kFrame = 1.f / 60.f;

// The process's peak resident memory so far, in KiB (VmHWM).
double peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

std::unique_ptr<Session> runnerSession(const test::TempDir& dir) {
    SessionOptions options;
    options.dataDir = dir.path();
    options.contentDir = DASH_SOURCE_DIR "/content";
    options.scene = "Runner";
    std::string error;
    return Session::open(options, error);
}

// Ten minutes of the runner played by the bot: how fast the simulation runs, what a frame costs,
// and whether memory stays flat between minute 1 and minute 10 (nothing grows without bound).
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
        double peakAtMinute1 = 0;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const auto before = std::chrono::steady_clock::now();
            bot->beforeFrame(session->world());
            session->frame(kFrame);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
            if (i == 60 * 60) peakAtMinute1 = peakMemoryKiB();
        }
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::vector<double> sorted = frameMicros;
        std::sort(sorted.begin(), sorted.end());
        state.counters["sim_seconds_per_wall_second"] = 600.0 / wallSeconds;
        state.counters["median_frame_us"] = sorted[sorted.size() / 2];
        state.counters["p99_frame_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["longest_frame_us"] = sorted.back();
        state.counters["peak_kib_minute1"] = peakAtMinute1;
        state.counters["peak_kib_minute10"] = peakMemoryKiB();
    }
}
BENCHMARK(BM_RunnerBotTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// Reloading the runner scene, as every run's end does.
void BM_RunnerReload(benchmark::State& state) {
    test::TempDir dir;
    auto session = runnerSession(dir);
    if (!session) {
        state.SkipWithError("the runner scene did not open");
        return;
    }
    for (int i = 0; i < 3; ++i)
        session->frame(kFrame);
    for (auto _ : state) {
        session->world().loadScene("Runner");
        session->frame(kFrame);
    }
}
BENCHMARK(BM_RunnerReload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash
