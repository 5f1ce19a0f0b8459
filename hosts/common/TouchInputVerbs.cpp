// Fingers and the screen they touch, as script lines (both hosts' recordings write them too):
//   T touch ID down X Y   finger ID goes down at (X, Y), fractions of the screen across and down
//   T touch ID move X Y   and moves there
//   T touch ID up         and comes up
//   T screen W H          the screen is W x H pixels from now on (the HUD is laid out on it)
// The mouse is finger 0. What a finger does to the controls is decided at the input step, by the
// world's TouchControls, in the window and headless alike: a replay routes the same fingers the same way.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "hosts/common/InputVerbs.h"

namespace dash {

namespace {

constexpr int kMostFingers = 64;
constexpr int kLargestScreen = 16384;

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    const std::optional<double> value = parseNumber(text);
    if (!value || *value < low || *value > high || *value != std::floor(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<float> fraction(const std::string& text) {
    const std::optional<double> value = parseNumber(text);
    if (!value || *value < 0.0 || *value > 1.0) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<std::string> checkTouch(const std::vector<std::string>& args) {
    const std::string usage = "touch expects ID down X Y, ID move X Y or ID up";
    if (args.size() < 2) return usage;
    if (!wholeNumber(args[0], 0, kMostFingers - 1))
        return "touch: the finger's id is a whole number from 0 to " + std::to_string(kMostFingers - 1) +
               ", got \"" + args[0] + "\"";
    const std::string& phase = args[1];
    if (phase == "up") return args.size() == 2 ? std::nullopt : std::optional<std::string>(usage);
    if (phase != "down" && phase != "move") return usage + ", got \"" + phase + "\"";
    if (args.size() != 4) return usage;
    for (std::size_t i = 2; i < 4; ++i)
        if (!fraction(args[i]))
            return "touch: X and Y are fractions of the screen from 0 to 1, got \"" + args[i] + "\"";
    return std::nullopt;
}

void applyTouch(World& world, const std::vector<std::string>& args) {
    Touch touch;
    touch.id = *wholeNumber(args[0], 0, kMostFingers - 1);
    touch.phase = args[1] == "down"   ? TouchPhase::Down
                  : args[1] == "move" ? TouchPhase::Move
                                      : TouchPhase::Up;
    if (touch.phase != TouchPhase::Up) {
        touch.x = *fraction(args[2]);
        touch.y = *fraction(args[3]);
    }
    world.service<Input>().touch(touch);
}

std::optional<std::string> checkScreen(const std::vector<std::string>& args) {
    if (args.size() != 2 || !wholeNumber(args[0], 1, kLargestScreen) ||
        !wholeNumber(args[1], 1, kLargestScreen))
        return "screen expects its width and height in pixels, 1 to " + std::to_string(kLargestScreen);
    return std::nullopt;
}

void applyScreen(World& world, const std::vector<std::string>& args) {
    world.service<Input>().setScreen(
        {*wholeNumber(args[0], 1, kLargestScreen), *wholeNumber(args[1], 1, kLargestScreen)});
}

const bool kTouchVerbs = (InputVerbs::add("touch", {checkTouch, applyTouch}),
                          InputVerbs::add("screen", {checkScreen, applyScreen}), true);

}  // namespace

}  // namespace dash
