#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/SideBySide.h"
#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletBaseline.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace dash {
namespace {

constexpr int kDynamicBodies = 300;
constexpr int kTriggers = 100;
// The boxes rain through the triggers onto the ground and settle; after this many frames the scene
// starts again, so every frame measured has bodies moving and touching.
constexpr int kFramesPerDrop = 120;
constexpr float kFrame = 1.f / 60.f;

/// Counts entries, as the game's pickups and recyclers do when something passes.
class BenchEntryCounter : public Behaviour {
    DASH_COMPONENT(BenchEntryCounter, Behaviour)

    int entries = 0;

protected:
    void onTriggerEntry(const Contact& /*contact*/) override { ++entries; }
    void onCollisionEntry(const Contact& /*contact*/) override { ++entries; }
};

std::vector<BulletBaseline::Box> layout() {
    std::vector<BulletBaseline::Box> boxes;
    boxes.push_back({{0.f, 0.f, 0.f}, {80.f, 1.f, 80.f}, false, false});
    for (int i = 0; i < kTriggers; ++i)
        boxes.push_back(
            {{static_cast<float>(i % 10) * 3.f - 13.5f, 2.5f, static_cast<float>(i / 10) * 3.f - 13.5f},
             {2.f, 0.5f, 2.f},
             false,
             true});
    for (int i = 0; i < kDynamicBodies; ++i)
        boxes.push_back({{static_cast<float>(i % 20) * 1.5f - 14.25f, 4.f + static_cast<float>(i % 7) * 0.4f,
                          static_cast<float>(i / 20) * 1.5f - 10.5f},
                         {1.f, 1.f, 1.f},
                         true,
                         false});
    return boxes;
}

/// The same boxes as objects of our world, each collider with a behaviour that hears its entries.
struct OurScene {
    OurScene() {
        for (const BulletBaseline::Box& box : layout()) {
            Object& object = world.create(box.dynamic ? "Body" : box.trigger ? "Trigger" : "Ground");
            object.transform().setPosition(box.position);
            auto& collider = object.add<BoxCollider>();
            collider.setSize(box.size);
            collider.setTrigger(box.trigger);
            if (box.dynamic) object.add<RigidBody>();
            if (!box.dynamic) object.add<BenchEntryCounter>();
        }
        world.runFrame(0.f);  // start-ups, no step
    }
    void frame() { world.runFrame(kFrame); }

    World world;
};

struct BareScene {
    BareScene() : bullet(layout()) {}
    void frame() { bullet.step(); }

    BulletBaseline bullet;
};

template <class Scene>
void physicsFrames(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    int frames = 0;
    for (auto _ : state) {
        if (frames++ == kFramesPerDrop) {
            state.PauseTiming();
            scene = std::make_unique<Scene>();
            frames = 1;
            state.ResumeTiming();
        }
        scene->frame();
    }
}

void BM_PhysicsFrameOurWorld(benchmark::State& state) {
    physicsFrames<OurScene>(state);
}
void BM_PhysicsStepBareBullet(benchmark::State& state) {
    physicsFrames<BareScene>(state);
}

// Both in the same run, frame for frame, so that machine load hits them alike.
void BM_PhysicsOverheadRatio(benchmark::State& state) {
    auto ours = std::make_unique<OurScene>();
    auto bare = std::make_unique<BareScene>();
    bench::SideBySide timer;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ == kFramesPerDrop) {
            state.PauseTiming();
            ours = std::make_unique<OurScene>();
            bare = std::make_unique<BareScene>();
            frames = 1;
            state.ResumeTiming();
        }
        timer.frame(
            state, [&] { ours->frame(); }, [&] { bare->frame(); });
    }
    timer.report(state, "bare_step_ms");
}

BENCHMARK(BM_PhysicsFrameOurWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsOverheadRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash
