/*
 * Folds several reasons for being away into one state, telling the world and the recording only
 * when that state flips.
 */
#include "hosts/common/ScreenPresence.h"

#include "engine/device/Lifecycle.h"

namespace dash {

void ScreenPresence::set(World& world, Away reason, bool away) {
    const bool before = this->away();
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(reason));
    // Minimized and unfocused make 2 | 4 = 6; restoring the window leaves 4, still away.
    reasons_ = away ? static_cast<std::uint8_t>(reasons_ | bit) : static_cast<std::uint8_t>(reasons_ & ~bit);
    if (before == this->away()) return;
    if (this->away())
        leaveScreen(world);
    else
        returnToScreen(world);
    if (note_) note_(this->away() ? "background" : "foreground", {});
}

void ScreenPresence::memoryLow(World& world) {
    dash::memoryLow(world);
    if (note_) note_("lowmemory", {});
}

}  // namespace dash
