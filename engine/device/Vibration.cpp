/*
 * Records each vibration request as an event of the world, then runs the host's callback, which is
 * kept in a service of that same world.
 */
#include "engine/device/Vibration.h"

#include "engine/core/World.h"

namespace dash {

namespace {
struct WorldVibration {
    std::function<void()> handler;
};
}  // namespace

void vibrate(World& world) {
    world.emit("vibrate", {});
    if (const WorldVibration* vibration = world.findService<WorldVibration>();
        vibration && vibration->handler)
        vibration->handler();
}

void setVibrationHandler(World& world, std::function<void()> handler) {
    world.service<WorldVibration>().handler = std::move(handler);
}

}  // namespace dash
