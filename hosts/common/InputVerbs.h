#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

class World;

/// One kind of scripted input line (`T tilt X`): how its arguments are checked and what it does.
struct InputVerb {
    /// The arguments' problem in words ("tilt expects a number, got \"left\""), or nullopt when they are
    /// fine.
    std::function<std::optional<std::string>(const std::vector<std::string>& args)> check;
    /// Acts on the world just before the frame in which the line is due; args have passed check.
    std::function<void(World& world, const std::vector<std::string>& args)> apply;
};

/// Every verb an input script may use. Modules add their own from a .cpp in a host library:
/// `const bool kAdsVerb = (InputVerbs::add("ads", {check, apply}), true);`
class InputVerbs {
public:
    /// Adds or replaces a verb.
    static void add(std::string name, InputVerb verb);
    /// The verb of that name, or nullptr.
    static const InputVerb* find(std::string_view name);
    /// Every verb's name, the built-in ones first, then in the order they were added.
    static std::vector<std::string> names();
};

/// A finite number that is the whole of `text`, or nullopt.
std::optional<double> parseNumber(std::string_view text);

}  // namespace dash
