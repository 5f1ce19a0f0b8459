#pragma once

#include <cstdint>

#include "hosts/common/Session.h"

namespace dash {

class World;

/// Whether the app is on the screen, from the platform's several ways of saying it: the app went to
/// the background (a phone's home button, a browser tab hidden), the window was minimized, or it lost
/// the focus. Away for any of them, the world leaves the screen (engine/device/Lifecycle.h); back when
/// none is left, it returns. A recording hears each change as `background` or `foreground`.
class ScreenPresence {
public:
    enum class Away : std::uint8_t { Background, Minimized, Unfocused };

    /// Told every change handed to the world, for a recording.
    void setInputNote(HostInputNote note) { note_ = std::move(note); }
    /// The platform says the app is (or is no longer) away for `reason`.
    void set(World& world, Away reason, bool away);
    /// The platform is short of memory.
    void memoryLow(World& world);
    bool away() const { return reasons_ != 0; }

private:
    std::uint8_t reasons_ = 0;
    HostInputNote note_;
};

}  // namespace dash
