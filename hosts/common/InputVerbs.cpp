/*
 * Keeps the table of input verbs, each a name with a check and an apply. The check judges a line's
 * words while the script is parsed and can refuse it; the apply acts on a World when the line is
 * due. Tilt and key go straight to the Input service, while joystick, click, hold and release post
 * their work and look for their objects only when it runs. By then the script has been accepted,
 * so a missing object is logged rather than refused. parseNumber serves the checks and the
 * script's times alike.
 */
#include "hosts/common/InputVerbs.h"

#include <charconv>
#include <cmath>
#include <utility>
#if defined(__EMSCRIPTEN__)
#include <fast_float/fast_float.h>
#endif

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/QuotedText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace dash {

namespace {

std::string quoted(std::string_view text) {
    return quotedText(text);
}

// Puts a name back together after the script line was split at blanks. Each run of blanks becomes
// one space, so `click Play   Again` looks for `Play Again`.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Returns nullopt when the single argument is a number within the bounds, which belong to the
// range: -1 and 1 both pass for tilt. An infinite `low` leaves the range out of the messages.
std::optional<std::string> oneNumber(std::string_view verb, const std::vector<std::string>& args, double low,
                                     double high) {
    const std::string range =
        std::isfinite(low) ? " from " + numberText(low) + " to " + numberText(high) : std::string();
    if (args.empty()) return std::string(verb) + " expects a number" + range;
    if (args.size() > 1) return std::string(verb) + " expects one number, got " + quoted(joined(args));
    const std::optional<double> value = parseNumber(args[0]);
    if (!value) return std::string(verb) + " expects a number, got " + quoted(args[0]);
    // parseNumber lets no NaN through, so these two comparisons catch every value out of range.
    if (*value < low || *value > high)
        return std::string(verb) + " expects a number" + range + ", got " +
               (args[0].size() <= kQuotedLength ? args[0] : quoted(args[0]));
    return std::nullopt;
}

// The fallback of 0 is for text that is no number, which the verb's check has already refused.
float numberOf(const std::string& text) {
    return static_cast<float>(parseNumber(text).value_or(0.0));
}

InputVerb tilt() {
    return {[](const std::vector<std::string>& args) { return oneNumber("tilt", args, -1.0, 1.0); },
            [](World& world, const std::vector<std::string>& args) {
                world.service<Input>().setTiltX(numberOf(args[0]));
            }};
}

InputVerb joystick() {
    return {
        [](const std::vector<std::string>& args) { return oneNumber("joystick", args, -1.0, 1.0); },
        [](World& world, const std::vector<std::string>& args) {
            // Read now and captured by value, so the posted work does not depend on `args` still
            // being there. The world is captured by reference and has to outlive it.
            const float deflection = numberOf(args[0]);
            // Posted, so that a joystick of a scene loaded in that very frame hears it too.
            world.post([&world, deflection] {
                // Every enabled joystick in an active object gets the deflection, not just the
                // first; the log line is for a world where none did.
                bool any = false;
                for (Object* object : world.objects()) {
                    if (!object->activeInHierarchy()) continue;
                    for (const auto& component : object->components()) {
                        auto* stick = dynamic_cast<Joystick*>(component.get());
                        if (stick == nullptr || !stick->enabled()) continue;
                        stick->setDeflection(deflection);
                        any = true;
                    }
                }
                if (!any)
                    world.log("input: joystick " + numberText(deflection) + ", but no joystick is on screen");
            });
        }};
}

InputVerb click() {
    return {
        [](const std::vector<std::string>& args) -> std::optional<std::string> {
            if (args.empty()) return "click expects an object name";
            return std::nullopt;
        },
        [](World& world, const std::vector<std::string>& args) {
            // Names may hold spaces: the rest of the line is the name.
            world.post([&world, name = joined(args)] {
                // Looked up when the posted work runs, so a click can reach a button that did not
                // exist when the line was applied.
                Object* object = world.find(name);
                if (object == nullptr)
                    return world.log("input: click " + quoted(name) + ", but no active object has that name");
                Button* button = object->get<Button>();
                if (button == nullptr)
                    return world.log("input: click " + quoted(name) + ", but it has no button");
                // click() has the last word on whether the button reacts; a false is only logged,
                // and the script goes on.
                if (!button->click())
                    world.log("input: click " + quoted(name) + ", but the button takes no clicks now");
            });
        }};
}

/// `hold NAME` puts a finger on a repeating button, `release NAME` lifts it.
InputVerb hold(bool held) {
    // Both verbs come from this one builder. `held` is captured by value because the lambdas live
    // on in the registry after hold() has returned.
    return {[held](const std::vector<std::string>& args) -> std::optional<std::string> {
                if (args.empty()) return std::string(held ? "hold" : "release") + " expects an object name";
                return std::nullopt;
            },
            [held](World& world, const std::vector<std::string>& args) {
                world.post([&world, held, name = joined(args)] {
                    Object* object = world.find(name);
                    Button* button = object ? object->get<Button>() : nullptr;
                    if (button == nullptr)
                        return world.log("input: " + std::string(held ? "hold " : "release ") + quoted(name) +
                                         ", but no active object of that name has a button");
                    // Written as a negated `>` so that a NaN is turned away along with zero and
                    // negative times.
                    if (!(button->repeatSeconds > 0.f))
                        return world.log("input: " + std::string(held ? "hold " : "release ") + quoted(name) +
                                         ", but it does not repeat (click it instead)");
                    button->setHeld(held);
                });
            }};
}

// The check only counts words: a key name is not compared with any list here and reaches pressKey
// just as the script spells it.
InputVerb key() {
    return {
        [](const std::vector<std::string>& args) -> std::optional<std::string> {
            if (args.empty()) return "key expects a key name (space, a, escape, ...)";
            if (args.size() > 1) return "key expects one key name, got " + quoted(joined(args));
            return std::nullopt;
        },
        [](World& world, const std::vector<std::string>& args) { world.service<Input>().pressKey(args[0]); }};
}

struct Registry {
    // The built-in verbs are in place before any add() can run, since add() itself reaches the
    // table through registry(). Their order here is the order in which a refusal lists them.
    std::vector<std::pair<std::string, InputVerb>> verbs{{"tilt", tilt()},     {"joystick", joystick()},
                                                         {"click", click()},   {"key", key()},
                                                         {"hold", hold(true)}, {"release", hold(false)}};
};

// A function-local static, so that modules may add verbs from their own static initialisers.
Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

// A name already in the table gets the new verb in its old place, so names stay unique and a
// module can replace a built-in. A new name may make the vector move its entries, which
// invalidates pointers that find returned earlier.
void InputVerbs::add(std::string name, InputVerb verb) {
    for (auto& [existing, entry] : registry().verbs) {
        if (existing == name) {
            entry = std::move(verb);
            return;
        }
    }
    registry().verbs.emplace_back(std::move(name), std::move(verb));
}

// Compares names exactly, capitals included. The pointer leads into the registry, so use it at
// once rather than keep it across an add().
const InputVerb* InputVerbs::find(std::string_view name) {
    for (const auto& [existing, entry] : registry().verbs)
        if (existing == name) return &entry;
    return nullptr;
}

std::vector<std::string> InputVerbs::names() {
    std::vector<std::string> result;
    for (const auto& entry : registry().verbs)
        result.push_back(entry.first);
    return result;
}

std::optional<double> parseNumber(std::string_view text) {
    // from_chars takes no leading plus, so one is dropped here. `+-1` keeps its plus and is
    // refused, where dropping it would have read as -1; `++1` still has one left and fails too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
#if defined(__EMSCRIPTEN__)
    // emscripten's libc++ 14 has no floating-point from_chars; fast_float reads the same numbers.
    auto [stop, error] = fast_float::from_chars(text.data(), end, value);
#else
    auto [stop, error] = std::from_chars(text.data(), end, value);
#endif
    // The whole text has to be the number: `1.5s` stops at the `s` and is refused, as is empty
    // text. from_chars also reads `inf` and `nan`, which the last test turns away, so callers can
    // compare the result without further care.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace dash
