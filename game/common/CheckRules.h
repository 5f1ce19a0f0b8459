#pragma once

#include <string>
#include <string_view>

#include "engine/scene/SceneChecker.h"

namespace dash {

/// The check rules of every mode linked into the program: what its behaviours look up by name and
/// tag, where its buttons lead, which scenes it plays in.
CheckRules gameCheckRules();

/// Adds one mode's rules to the game's. Each mode calls it from a file of its own, through a
/// namespace-scope constant, so that a new mode brings its rules without editing anyone else's:
///     const bool kRunnerRules = addCheckRules([](CheckRules& rules) { ... });
bool addCheckRules(void (*add)(CheckRules& rules));

/// Rules hold their names as strings; the game spells them once, as constants.
inline std::string ruleText(std::string_view name) {
    return std::string(name);
}

}  // namespace dash
