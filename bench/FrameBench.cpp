#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"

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

void BM_FrameOf1000Objects(benchmark::State& state) {
    World world;
    world.setScenes(fieldScenes());
    world.loadScene(0);
    world.runFrame(1.f / 60.f);  // load
    world.runFrame(1.f / 60.f);  // start-ups have run: every walker has its call and routine
    for (auto _ : state)
        world.runFrame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["scheduled"] = static_cast<double>(world.scheduler().size());
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// Each iteration unloads the previous 1,000 objects and builds and starts 1,000 new ones.
void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    World world;
    world.setScenes(fieldScenes());
    for (auto _ : state) {
        world.loadScene(0);
        world.runFrame(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash
