#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BotTenMinutes.h"
#include "engine/core/Object.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "game/common/SavedKeys.h"
#include "game/shop/SkinCatalogue.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

using bench::kFrame;

Button* buttonNamed(World& world, std::string_view name) {
    for (Object* object : world.objects())
        if (object->name() == name) return object->get<Button>();
    return nullptr;
}

// The frame in which a player's press buys a skin: the purchase key, the coins and the chosen skin are
// saved in it. Each purchase is timed alone, from a shop that has just started with coins to spare.
void BM_ShopPurchaseFrame(benchmark::State& state) {
    test::TempDir dir;
    auto session = bench::sessionAt(dir, "Shop");
    if (!session) {
        state.SkipWithError("the shop scene did not open");
        return;
    }
    std::vector<double> micros;
    int skin = 1;
    for (auto _ : state) {
        state.PauseTiming();
        session->store().reset();
        saved::kCoins.write(session->store(), 1000000);
        loadScene(session->world(), "Shop");
        for (int i = 0; i < 3; ++i)
            session->frame(kFrame);
        Button* button = buttonNamed(session->world(), skins::skin(skin).button);
        if (button == nullptr) {
            state.SkipWithError("the shop has no button for the skin");
            return;
        }
        // As the hosts give a click: posted, to act in the frame's input step.
        session->world().post([button] { button->click(); });
        state.ResumeTiming();
        const auto before = std::chrono::steady_clock::now();
        session->frame(kFrame);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        skin = skin % (skins::kCount - 1) + 1;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["longest_us"] = micros.back();
    }
    if (saved::kCoins.read(session->store()) == 1000000) state.SkipWithError("no purchase was made");
}
BENCHMARK(BM_ShopPurchaseFrame)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash
