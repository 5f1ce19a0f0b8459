#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/Touch.h"
#include "hosts/common/Session.h"

namespace dash {

class World;

/// The player's fingers and mouse, from whatever the platform reports, as the world's touches: each
/// finger gets the lowest id free while it is down, the mouse is finger 0 while its button is down
/// (one pointer, however many buttons). A host reports what it sees as it comes and hands it over
/// once a frame; the same changes go to a recording as `touch` lines.
class PointerInput {
public:
    /// How the platform tells one finger from another: its device and its number on that device.
    using FingerKey = std::pair<std::int64_t, std::int64_t>;

    /// Told every change handed to the world, for a recording.
    void setInputNote(HostInputNote note) { note_ = std::move(note); }
    /// While blocked (a question of the host's own is up) no new finger reaches the game; fingers
    /// already down still move and come up.
    void setBlocked(bool blocked) { blocked_ = blocked; }

    /// A finger went down at (x, y), fractions of the screen; moved; came up.
    void fingerDown(FingerKey finger, float x, float y);
    void fingerMove(FingerKey finger, float x, float y);
    void fingerUp(FingerKey finger);
    /// The mouse's button went down, it moved, the button came up (moves count only while it is down).
    void mouseDown(float x, float y);
    void mouseMove(float x, float y);
    void mouseUp();
    /// Every finger and the mouse come up: the app left the screen, or the window lost them.
    void liftAll();
    /// How many fingers (and the mouse) are down now.
    std::size_t down() const;

    /// Before a frame: hands the changes since the last call to the world's input.
    void handOver(World& world);

private:
    static constexpr int kMouse = 0;
    void change(int id, TouchPhase phase, float x, float y);
    int idOf(FingerKey finger) const;

    // Slot i holds finger i + 1 while it is down.
    std::vector<std::pair<FingerKey, bool>> fingers_;
    bool mouseDown_ = false;
    bool blocked_ = false;
    std::vector<Touch> waiting_;
    HostInputNote note_;
};

}  // namespace dash
