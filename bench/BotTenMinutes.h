#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/HeapInUse.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/runner/Bot.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash::bench {

constexpr float kFrame = World::kStepFrameSeconds;

/// The game opened at `scene` on a fresh store in `dir`, as a player reaches it.
inline std::unique_ptr<Session> sessionAt(const test::TempDir& dir, const std::string& scene) {
    SessionOptions options;
    options.dataDir = dir.path();
    options.contentDir = DASH_SOURCE_DIR "/content";
    options.scene = scene;
    std::string error;
    return Session::open(options, error);
}

/// Counts the scene loads a world applies, so that a load's frame is told apart from a frame of play.
class LoadCounter : public WorldSystem {
public:
    explicit LoadCounter(int& loads) : loads_(loads) {}
    SystemPhase phase() const override { return SystemPhase::Host; }
    void sceneLoaded(World&) override { ++loads_; }

private:
    int& loads_;
};

/// Ten minutes of `scene` played by the bot: how fast the simulation runs with the bot's looking and
/// planning and without it, what a frame of play costs and, apart from those, what a frame that applies
/// a scene load costs (the first, and every restart), the most objects alive at once, and whether the
/// heap in use stays flat between minute 1 and minute 10 (nothing grows without bound; the frame-time
/// samples are reserved before either reading).
inline void botTenMinutes(benchmark::State& state, const std::string& scene) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        test::TempDir dir;
        auto session = sessionAt(dir, scene);
        if (!session) {
            state.SkipWithError(("the " + scene + " scene did not open").c_str());
            return;
        }
        int loads = 0;
        session->world().addSystem(std::make_unique<LoadCounter>(loads));
        auto bot = makeBot(session->world(), 7);
        std::vector<double> playMicros;
        std::vector<double> loadMicros;
        constexpr int kFrames = 60 * 60 * 10;
        playMicros.reserve(kFrames);
        loadMicros.reserve(kFrames);
        double heapAtMinute1 = 0;
        std::size_t mostObjects = 0;
        Clock::duration botTime{};
        const auto started = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const int loadsBefore = loads;
            const auto before = Clock::now();
            bot->beforeFrame(session->world());
            const auto planned = Clock::now();
            session->frame(kFrame);
            botTime += planned - before;
            const double micros = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            (loads == loadsBefore ? playMicros : loadMicros).push_back(micros);
            if (i == 60 * 60) heapAtMinute1 = heapInUseKiB();
            if (i % 60 == 0) mostObjects = std::max(mostObjects, session->world().objects().size());
        }
        const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double botSeconds = std::chrono::duration<double>(botTime).count();
        std::sort(playMicros.begin(), playMicros.end());
        std::sort(loadMicros.begin(), loadMicros.end());
        state.counters["sim_seconds_per_wall_second"] = 600.0 / wallSeconds;
        state.counters["without_bot_sim_per_wall"] = 600.0 / (wallSeconds - botSeconds);
        state.counters["bot_share"] = botSeconds / wallSeconds;
        if (!playMicros.empty()) {
            state.counters["median_frame_us"] = playMicros[playMicros.size() / 2];
            state.counters["p99_frame_us"] = playMicros[playMicros.size() * 99 / 100];
            state.counters["longest_play_frame_us"] = playMicros.back();
        }
        state.counters["loads"] = static_cast<double>(loadMicros.size());
        if (!loadMicros.empty()) {
            state.counters["median_load_frame_us"] = loadMicros[loadMicros.size() / 2];
            state.counters["longest_load_frame_us"] = loadMicros.back();
        }
        state.counters["most_objects"] = static_cast<double>(mostObjects);
        state.counters["heap_kib_minute1"] = heapAtMinute1;
        state.counters["heap_kib_minute10"] = heapInUseKiB();
    }
}

}  // namespace dash::bench
