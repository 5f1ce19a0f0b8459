#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClickBinding.h"
#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"

namespace dash::test {

/// A component that click bindings and component references can point at.
class SceneProbeTarget : public Component {
    DASH_COMPONENT(SceneProbeTarget, Component)

    int total = 0;
    float factor = 1.f;
    std::string said;
    bool flag = false;

    static void describe(Fields<SceneProbeTarget>& f) {
        f("total", &SceneProbeTarget::total);
        f.op("Poke", &SceneProbeTarget::Poke)
            .op("Add", &SceneProbeTarget::Add)
            .op("Scale", &SceneProbeTarget::Scale)
            .op("Say", &SceneProbeTarget::Say)
            .op("Flag", &SceneProbeTarget::Flag);
    }
    void Poke() { ++total; }
    void Add(int amount) { total += amount; }
    void Scale(float by) { factor *= by; }
    void Say(std::string text) { said = std::move(text); }
    void Flag(bool on) { flag = on; }
};

/// A component with one scene-authored field of every kind.
class SceneProbe : public Component {
    DASH_COMPONENT(SceneProbe, Component)

    float speed = 0.f;
    int count = 0;
    bool on = false;
    std::string text;
    glm::vec3 offset{0.f};
    Colour tint;
    ObjectRef target;
    Ref<SceneProbeTarget> partner;
    std::vector<std::string> skinMaterials;
    std::vector<ObjectRef> targets;
    std::vector<ClickBinding> onClick;

    static void describe(Fields<SceneProbe>& f) {
        f("speed", &SceneProbe::speed)("count", &SceneProbe::count)("on", &SceneProbe::on)(
            "text", &SceneProbe::text)("offset", &SceneProbe::offset)("tint", &SceneProbe::tint)(
            "target", &SceneProbe::target)("partner", &SceneProbe::partner)(
            "skinMaterials", &SceneProbe::skinMaterials)("targets", &SceneProbe::targets)(
            "onClick", &SceneProbe::onClick);
    }
};

/// Parses `text` as `fileName`, failing the test with the refusal if there is one.
inline SceneDescription parseOrFail(const std::string& text, const std::string& fileName = "t.json") {
    std::string error;
    auto scene = parseScene(text, fileName, error);
    EXPECT_TRUE(scene.has_value()) << error;
    return scene ? std::move(*scene) : SceneDescription{};
}

/// Loads one scene into `world` the way the game does: as the only scene of its content, applied by a frame.
inline void loadInto(World& world, SceneDescription scene) {
    auto content = std::make_shared<Content>();
    std::string error;
    EXPECT_TRUE(content->add(std::move(scene), error)) << error;
    playContent(world, content);
    loadScene(world, 0);
    world.runFrame(0.f);
}

/// The first live object of that name, active or not.
inline Object* objectNamed(const World& world, std::string_view name) {
    for (Object* object : world.objects())
        if (object->name() == name) return object;
    return nullptr;
}

}  // namespace dash::test
