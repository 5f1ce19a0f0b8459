#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"

namespace dash {
namespace {

constexpr float kFrame = World::kStepFrameSeconds;

void addBox(World& world, const glm::vec3& position, const glm::vec3& size) {
    Object& box = world.create("Box");
    box.transform().setPosition(position);
    box.add<BoxCollider>().setSize(size);
}

/// An arena of 80 x 80 units with four pillars, as the arena scene and its scale test have.
void buildArena(World& world) {
    Object& ground = world.create("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.add<BoxCollider>().setSize({80.f, 1.f, 80.f});
    ground.add<NavSurface>();
    for (const glm::vec3& pillar : {glm::vec3(-12.f, 1.5f, -12.f), glm::vec3(12.f, 1.5f, -12.f),
                                    glm::vec3(-12.f, 1.5f, 12.f), glm::vec3(12.f, 1.5f, 12.f)})
        addBox(world, pillar, {3.f, 3.f, 3.f});
}

glm::vec3 chased(int frame) {
    // The character walks a slow circle round the middle, as a player dodging does.
    const float t = static_cast<float>(frame) * kFrame * 0.3f;
    return {8.f * std::cos(t), 0.f, 8.f * std::sin(t)};
}

// N agents spread over the arena chase one moving point, each re-aimed every frame as the enemies'
// pursuit does: the cost of one frame of the world (the crowd's step is nearly all of it).
void BM_CrowdReaimedEveryFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    buildArena(world);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Object& enemy = world.create("Enemy");
        const float angle = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
        const float radius = 20.f + 16.f * std::sqrt(static_cast<float>(i) / static_cast<float>(count));
        enemy.transform().setPosition({radius * std::cos(angle), 0.f, radius * std::sin(angle)});
        agents.push_back(&enemy.add<NavAgent>());
    }
    int frame = 0;
    auto step = [&] {
        const glm::vec3 target = chased(frame++);
        for (NavAgent* agent : agents)
            agent->setDestination(target);
        world.runFrame(kFrame);
    };
    for (int i = 0; i < 120; ++i)  // paths found, everyone on the move
        step();
    for (auto _ : state)
        step();
    state.counters["agents"] = static_cast<double>(world.service<Navigation>().agentCount());
    state.SetLabel("one frame, every agent re-aimed");
}
// A fixed number of frames: the crowd packs closer as it runs, so every run measures the same frames.
BENCHMARK(BM_CrowdReaimedEveryFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// Building the surface from the arena's colliders, as a scene load does.
void BM_SurfaceBuild(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        buildArena(world);
        world.runFrame(kFrame);
        benchmark::DoNotOptimize(world.service<Navigation>().polygonCount());
    }
}
BENCHMARK(BM_SurfaceBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash
