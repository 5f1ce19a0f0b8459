#include <benchmark/benchmark.h>

#include "bench/BotTenMinutes.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

using bench::kFrame;

// Ten minutes of the arena played by the bot (waves, deaths, restarts).
void BM_ArenaBotTenMinutes(benchmark::State& state) {
    bench::botTenMinutes(state, "Arena");
}
BENCHMARK(BM_ArenaBotTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// Loading the arena again, as RESTART does: its objects and its navigation surface.
void BM_ArenaReload(benchmark::State& state) {
    test::TempDir dir;
    auto session = bench::sessionAt(dir, "Arena");
    if (!session) {
        state.SkipWithError("the arena scene did not open");
        return;
    }
    session->frame(kFrame);
    for (auto _ : state) {
        session->world().loadScene("Arena");
        session->frame(kFrame);
    }
}
BENCHMARK(BM_ArenaReload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash
