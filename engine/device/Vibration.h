#pragma once

#include <functional>

namespace dash {

class World;

/// Asks the device to vibrate: the trace records it, and the host's handler (a rumble) runs when set.
void vibrate(World& world);
/// Set by a host that can make the device vibrate; an empty handler lets go of it.
void setVibrationHandler(World& world, std::function<void()> handler);

}  // namespace dash
