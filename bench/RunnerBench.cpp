#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BotTenMinutes.h"
#include "engine/scene/Scenes.h"
#include "game/runner/Bot.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

using bench::kFrame;

// Ten minutes of the runner played by the bot.
void BM_RunnerBotTenMinutes(benchmark::State& state) {
    bench::botTenMinutes(state, "Runner");
}
BENCHMARK(BM_RunnerBotTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// Reloading the runner scene as a player gets it: in the middle of a run the bot plays, with the
// track full of what the spawners made. Each reload is timed alone, after 20 s of play.
void BM_RunnerReload(benchmark::State& state) {
    test::TempDir dir;
    auto session = bench::sessionAt(dir, "Runner");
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
        loadScene(session->world(), "Runner");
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
