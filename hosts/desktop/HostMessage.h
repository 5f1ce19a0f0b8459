#pragma once

#include <string_view>

namespace dash {

/// Tells the player or the developer something (a refused file, a failed save) through SDL's log: a
/// phone keeps it in its system log, where standard error goes nowhere. On a desktop it is one line
/// on standard error, "dashfield: " first, as every message of the game.
void tell(std::string_view message);

}  // namespace dash
