/*
 * Holds the world's frames under one named reason while the app is off the screen; that hold is
 * itself the record of being away, so there is no separate flag to keep in step.
 */
#include "engine/device/Lifecycle.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

namespace dash {

namespace {

constexpr const char* kAway = "background";

void saveNow(World& world) {
    // A world without a store has nothing to write, so the call then does nothing.
    if (world.hasStore()) world.store().saveNow();
}

}  // namespace

void leaveScreen(World& world) {
    if (awayFromScreen(world)) return;
    world.hold(kAway, HeldInput::Dropped);
    world.emit("app.background", {});
    if (AudioOutput* audio = audioOutputOf(world)) audio->setPaused(true);
    saveNow(world);
}

void returnToScreen(World& world) {
    if (!awayFromScreen(world)) return;
    world.release(kAway);
    world.emit("app.foreground", {});
    if (AudioOutput* audio = audioOutputOf(world)) audio->setPaused(false);
}

void memoryLow(World& world) {
    world.emit("app.lowmemory", {});
    saveNow(world);
}

bool awayFromScreen(const World& world) {
    return world.heldFor(kAway);
}

}  // namespace dash
