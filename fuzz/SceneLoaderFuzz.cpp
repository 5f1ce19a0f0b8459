// libFuzzer target: no text may crash the scene loader, and every refusal is one non-empty line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"

namespace {

// Behaviours would run game logic on the fuzzed values; the loader's part ends with the data components.
bool onlyDataComponents(const dash::SceneDescription& scene) {
    for (const auto& object : scene.objects)
        for (const auto& component : object.components)
            if (component.componentClass->isBehaviour) return false;
    return true;
}

void build(const dash::SceneDescription& scene) {
    dash::World world;
    auto list = std::make_shared<dash::SceneList>();
    list->add(scene.name, [&scene](dash::World& into) { dash::buildScene(scene, into); });
    dash::setScenes(world, list);
    dash::loadScene(world, 0);
    world.runFrame(0.f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto scene = dash::parseScene(text, "fuzz.json", error);
    if (!scene) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    if (onlyDataComponents(*scene)) build(*scene);
    return 0;
}
