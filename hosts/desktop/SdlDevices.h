#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "hosts/common/InputScript.h"

namespace dash {

class PointerInput;
class ScreenPresence;
class World;

/// Reads one SDL event into the pointers: SDL's finger events, and the mouse's own events (those SDL
/// makes from a touch are left out: their finger is already in). True when it was a pointer's.
bool readPointer(const SDL_Event& event, SDL_Window* window, PointerInput& pointers);

/// Reads one SDL event into the app's presence on the screen: SDL's background and foreground, low
/// memory, and the window minimized, restored, losing and gaining the focus. True when it was one.
bool readPresence(const SDL_Event& event, World& world, ScreenPresence& presence);

/// Script lines that a window plays as the platform's own events, pushed into SDL's queue when due,
/// so that they take the way a finger or a phone's home button takes: `touch`, `background`,
/// `foreground` and `lowmemory`.
class ScriptedDevices {
public:
    /// Takes those lines out of `script`.
    explicit ScriptedDevices(InputScript& script);
    /// Pushes the events of the lines due by unscaled time `time`.
    void pushDue(double time);

private:
    void push(const InputLine& line);

    std::vector<InputLine> lines_;
    std::size_t next_ = 0;
    // Where each scripted finger was last: SDL's up says where it comes up.
    std::map<int, std::pair<float, float>> at_;
};

}  // namespace dash
