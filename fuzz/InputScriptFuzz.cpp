// libFuzzer target: no text may crash the input-script parser, a refusal is one line naming the file and
// line, and a script it accepts plays without fault on a scene with a button and a joystick.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "hosts/common/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<dash::InputScript> script = dash::InputScript::parse(text, "fuzz.txt", error);
    if (!script) {
        if (!error.starts_with("fuzz.txt:") || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    dash::World world;
    auto scenes = std::make_shared<dash::SceneList>();
    scenes->add("Fuzz", [](dash::World& into) {
        into.create("PlayButton").add<dash::Button>();
        into.create("Stick").add<dash::Joystick>();
    });
    dash::setScenes(world, scenes);
    dash::loadScene(world, 0);
    world.runFrame(0.1f);
    // Every line at once: the times are the parser's business, what the lines do is the world's.
    script->applyDue(world, std::numeric_limits<double>::infinity());
    world.runFrame(0.1f);
    world.runFrame(0.1f);
    return 0;
}
