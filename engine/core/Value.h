#pragma once

#include <string>
#include <variant>

namespace dash {

/// The argument a button passes to the operation it is bound to.
using Argument = std::variant<std::monostate, int, float, std::string, bool>;

/// The kinds of argument an operation can take.
enum class ArgumentKind { None, Int, Float, String, Bool };

}  // namespace dash
