#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"

namespace dash {
namespace {

constexpr int kObjects = 1000;

// A typical game object's load: a per-frame hook, a repeating timed call and a routine that waits.
class BenchWalker : public Behaviour {
    DASH_COMPONENT(BenchWalker, Behaviour)

protected:
    void onStart() override {
        callRepeating("Tick", 0.f, 0.5f, [this] { ++ticks_; });
        start(Wander());
    }
    void onFrame() override { object().transform().translate({0.f, 0.f, deltaTime()}); }

private:
    Routine Wander() {
        for (;;) {
            co_await seconds(1.f);
            ++steps_;
        }
    }
    int ticks_ = 0;
    int steps_ = 0;
};

void buildField(World& world) {
    for (int i = 0; i < kObjects; ++i)
        world.create("Walker").add<BenchWalker>();
}

std::shared_ptr<SceneList> fieldScenes() {
    auto scenes = std::make_shared<SceneList>();
    scenes->add("Field", buildField);
    return scenes;
}

// Per-frame cost of 1,000 behaviours. The timers of every walker fire together every 30th and 60th
// frame, so the mean hides a burst: the median, 99th percentile and longest frame say what a
// player feels.
void BM_FrameOf1000Objects(benchmark::State& state) {
    World world;
    setScenes(world, fieldScenes());
    loadScene(world, 0);
    world.runFrame(1.f / 60.f);  // load
    world.runFrame(1.f / 60.f);  // start-ups have run: every walker has its call and routine
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        world.runFrame(1.f / 60.f);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        state.SetIterationTime(seconds);
        if (micros.size() < micros.capacity()) micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["longest_us"] = micros.back();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["scheduled"] = static_cast<double>(world.scheduler().size());
}
BENCHMARK(BM_FrameOf1000Objects)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

// The frame that switches from scene `from` to scene `to`, timed alone, in every iteration.
void timeSwitch(benchmark::State& state, const char* from, const char* to) {
    auto scenes = fieldScenes();
    scenes->add("Empty", [](World&) {});
    World world;
    setScenes(world, scenes);
    for (auto _ : state) {
        loadScene(world, from);
        world.runFrame(1.f / 60.f);
        loadScene(world, to);
        const auto before = std::chrono::steady_clock::now();
        world.runFrame(1.f / 60.f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Building and starting 1,000 objects: the frame that applies the load, timed alone (the unload of the
// previous ones, in the frame before, is BM_UnloadSceneOf1000Objects).
void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    timeSwitch(state, "Empty", "Field");
}
BENCHMARK(BM_LoadSceneOf1000Objects)->UseManualTime()->Unit(benchmark::kMillisecond);

// Unloading the 1,000 objects BM_LoadSceneOf1000Objects builds: the frame that applies an empty scene.
void BM_UnloadSceneOf1000Objects(benchmark::State& state) {
    timeSwitch(state, "Field", "Empty");
}
BENCHMARK(BM_UnloadSceneOf1000Objects)->UseManualTime()->Unit(benchmark::kMillisecond);

// Unloading N objects, each with a box collider in physics and a behaviour, as leaving a crowded
// scene does: the frame that applies the load of an empty scene.
void BM_UnloadObjects(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto scenes = std::make_shared<SceneList>();
    scenes->add("Crowd", [count](World& world) {
        for (int i = 0; i < count; ++i) {
            Object& object = world.create("Crowded");
            object.transform().setPosition(
                {static_cast<float>(i % 50) * 2.f, 0.f, static_cast<float>(i / 50) * 2.f});
            object.add<BoxCollider>();
            object.add<BenchWalker>();
        }
    });
    scenes->add("Empty", [](World&) {});
    World world;
    setScenes(world, scenes);
    for (auto _ : state) {
        loadScene(world, "Crowd");
        world.runFrame(1.f / 60.f);
        world.runFrame(1.f / 60.f);
        loadScene(world, "Empty");
        const auto before = std::chrono::steady_clock::now();
        world.runFrame(1.f / 60.f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
}
BENCHMARK(BM_UnloadObjects)->Arg(1000)->Arg(2000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One object destroyed a frame among N that stay (a coin collected beside a scene's scenery): the
// frame's cost should not grow with the objects that stay.
void BM_DestroyOneAmongMany(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i)
        world.create("Scenery");
    for (auto _ : state) {
        world.destroy(world.create("Coin"));
        const auto before = std::chrono::steady_clock::now();
        world.runFrame(1.f / 60.f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
}
BENCHMARK(BM_DestroyOneAmongMany)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash
