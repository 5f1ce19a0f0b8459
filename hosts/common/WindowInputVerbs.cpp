// What the window's own controls did, as a recording writes it: each verb does exactly what the window
// did at that moment, so that a replay's frame sees what the window's frame saw. A control the window
// touched may be gone by the time its input step comes; then, as in the window, nothing happens.
//   T tap NAME           a click on the button of object NAME
//   T press NAME         a finger down on a repeating button; `T lift NAME` takes it off
//   T stick X Y NAME     the on-screen stick of object NAME pushed to (X, Y)
//   T back               the way back (Escape, a phone's back key)
//   T quit               the player quit
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "hosts/common/BackAction.h"
#include "hosts/common/InputVerbs.h"

namespace dash {

namespace {

std::string restOf(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i)
        text += (text.empty() ? "" : " ") + words[i];
    return text;
}

template <class T>
T* namedControl(World& world, const std::string& name) {
    Object* object = world.find(name);
    return object ? object->get<T>() : nullptr;
}

InputVerb onButton(const char* verb, void (*act)(Button&)) {
    return {[verb](const std::vector<std::string>& args) -> std::optional<std::string> {
                if (args.empty()) return std::string(verb) + " expects an object name";
                return std::nullopt;
            },
            [act](World& world, const std::vector<std::string>& args) {
                world.post([&world, act, name = restOf(args, 0)] {
                    if (Button* button = namedControl<Button>(world, name)) act(*button);
                });
            }};
}

std::optional<std::string> checkStick(const std::vector<std::string>& args) {
    if (args.size() < 3 || !parseNumber(args[0]) || !parseNumber(args[1]))
        return "stick expects X, Y and the object name";
    return std::nullopt;
}

void applyStick(World& world, const std::vector<std::string>& args) {
    const float x = static_cast<float>(*parseNumber(args[0]));
    const float y = static_cast<float>(*parseNumber(args[1]));
    world.post([&world, x, y, name = restOf(args, 2)] {
        if (Joystick* stick = namedControl<Joystick>(world, name))
            stick->setDeflection(x, stick->horizontalOnly ? 0.f : y);
    });
}

std::optional<std::string> nothingMore(const char* verb, const std::vector<std::string>& args) {
    if (!args.empty()) return std::string(verb) + " takes nothing more";
    return std::nullopt;
}

const bool kWindowVerbs =
    (InputVerbs::add("tap", onButton("tap", [](Button& button) { button.click(); })),
     InputVerbs::add("press", onButton("press", [](Button& button) { button.setHeld(true); })),
     InputVerbs::add("lift", onButton("lift", [](Button& button) { button.setHeld(false); })),
     InputVerbs::add("stick", {checkStick, applyStick}),
     InputVerbs::add("back", {[](const std::vector<std::string>& args) { return nothingMore("back", args); },
                              [](World& world, const std::vector<std::string>& /*args*/) {
                                  // The question whether to quit is the window's; its answer is a `quit`.
                                  if (!wayBackOverAdvertisement(world))
                                      world.post([&world] { takeWayBack(world); });
                              }}),
     InputVerbs::add("quit", {[](const std::vector<std::string>& args) { return nothingMore("quit", args); },
                              [](World& world, const std::vector<std::string>& /*args*/) { world.quit(); }}),
     true);

}  // namespace

}  // namespace dash
