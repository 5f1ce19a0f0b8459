#pragma once

#include <string>

namespace dash {

class World;

/// True the first time `what` is asked about in this world, false ever after while the world lives
/// (a hint shown on a first visit, a notice said once a session).
bool firstTimeIn(World& world, const std::string& what);

}  // namespace dash
