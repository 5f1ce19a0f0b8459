#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BotTenMinutes.h"
#include "engine/scene/Scenes.h"
#include "game/runner/Bot.h"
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

// 20 s of the bot's play, with enemies, bullets, gifts and money on the ground.
void play(Session& session, Bot& bot) {
    for (int i = 0; i < 20 * 60; ++i) {
        bot.beforeFrame(session.world());
        session.frame(kFrame);
    }
}

// Loading the arena again in the middle of a game, as RESTART does: its objects and its navigation
// surface. Each reload frame is timed alone, after 20 s of play.
void BM_ArenaReload(benchmark::State& state) {
    test::TempDir dir;
    auto session = bench::sessionAt(dir, "Arena");
    if (!session) {
        state.SkipWithError("the arena scene did not open");
        return;
    }
    auto bot = makeBot(session->world(), 7);
    for (auto _ : state) {
        play(*session, *bot);
        loadScene(session->world(), "Arena");
        const auto before = std::chrono::steady_clock::now();
        session->frame(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
}
BENCHMARK(BM_ArenaReload)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// Entering the arena from the main menu after a game in it, as a player who went back does: the frame
// that builds the arena, timed alone.
void BM_ArenaEnter(benchmark::State& state) {
    test::TempDir dir;
    auto session = bench::sessionAt(dir, "Arena");
    if (!session) {
        state.SkipWithError("the arena scene did not open");
        return;
    }
    auto bot = makeBot(session->world(), 7);
    for (auto _ : state) {
        play(*session, *bot);
        loadScene(session->world(), "MainMenu");
        for (int i = 0; i < 30; ++i)
            session->frame(kFrame);
        loadScene(session->world(), "Arena");
        const auto before = std::chrono::steady_clock::now();
        session->frame(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
}
BENCHMARK(BM_ArenaEnter)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash
