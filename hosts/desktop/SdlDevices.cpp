/*
 * Turns SDL events into pointer input and into the reasons the game is away from the screen, and
 * plays scripted input through the same route. The two read functions each return true when they
 * took the event, so a caller can offer it elsewhere otherwise. ScriptedDevices doesn't call them:
 * it puts made-up events on SDL's queue, where they wait for the event loop like those of a real
 * device. Its constructor picks the device lines from the script, and pushDue must then be called
 * as time advances.
 */
#include "hosts/desktop/SdlDevices.h"

#include <string>

#include "hosts/common/InputVerbs.h"
#include "hosts/common/PointerInput.h"
#include "hosts/common/ScreenPresence.h"

namespace dash {

namespace {

// The device number scripted fingers are pushed under: no real touch screen gives it.
constexpr SDL_TouchID kScriptedDevice = 0x5C21F7ED;

// Gives the mouse the same units as SDL's finger events, which are already fractions of the
// window: x = 200 in a window 800 wide becomes 0.25. The floor of 1 avoids dividing by zero when
// the window has no size.
std::pair<float, float> mouseFraction(SDL_Window* window, int x, int y) {
    int width = 1, height = 1;
    SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(x) / static_cast<float>(std::max(width, 1)),
            static_cast<float>(y) / static_cast<float>(std::max(height, 1))};
}

}  // namespace

bool readPointer(const SDL_Event& event, SDL_Window* window, PointerInput& pointers) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            pointers.fingerDown({event.tfinger.touchId, event.tfinger.fingerId}, event.tfinger.x,
                                event.tfinger.y);
            return true;
        case SDL_FINGERMOTION:
            pointers.fingerMove({event.tfinger.touchId, event.tfinger.fingerId}, event.tfinger.x,
                                event.tfinger.y);
            return true;
        case SDL_FINGERUP:
            pointers.fingerUp({event.tfinger.touchId, event.tfinger.fingerId});
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends made-up mouse events for touches. They are refused here, in motion
            // and on release, because the finger events already report the same touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            {
                const auto [x, y] = mouseFraction(window, event.button.x, event.button.y);
                pointers.mouseDown(x, y);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            {
                const auto [x, y] = mouseFraction(window, event.motion.x, event.motion.y);
                pointers.mouseMove(x, y);
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            pointers.mouseUp();
            return true;
        default:
            return false;
    }
}

bool readPresence(const SDL_Event& event, World& world, ScreenPresence& presence) {
    using Away = ScreenPresence::Away;
    switch (event.type) {
        // Both events of each pair set the same value, so either one alone is enough; the script
        // pushes just one of them.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            presence.set(world, Away::Background, true);
            return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            presence.set(world, Away::Background, false);
            return true;
        case SDL_APP_LOWMEMORY:
            presence.memoryLow(world);
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Minimized and Unfocused are set apart, so regaining focus doesn't clear the
                // minimized state.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    presence.set(world, Away::Minimized, true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    presence.set(world, Away::Minimized, false);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    presence.set(world, Away::Unfocused, true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    presence.set(world, Away::Unfocused, false);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

ScriptedDevices::ScriptedDevices(InputScript& script) {
    // These must stay the verbs push() knows: it takes whatever isn't one of the three app verbs
    // for a touch and reads its arguments as such.
    lines_ = script.takeOut([](const InputLine& line) {
        return line.verb == "touch" || line.verb == "background" || line.verb == "foreground" ||
               line.verb == "lowmemory";
    });
}

// Pushes lines in script order and stops at the first that isn't due, so a long step releases
// several at once. With lines at 0.1, 0.2 and 0.5, a call at 0.3 pushes two and the next call
// resumes at the third.
void ScriptedDevices::pushDue(double time) {
    while (next_ < lines_.size() && lines_[next_].time <= time)
        push(lines_[next_++]);
}

void ScriptedDevices::push(const InputLine& line) {
    SDL_Event event{};
    if (line.verb == "background") {
        event.type = SDL_APP_WILLENTERBACKGROUND;
    } else if (line.verb == "foreground") {
        event.type = SDL_APP_DIDENTERFOREGROUND;
    } else if (line.verb == "lowmemory") {
        event.type = SDL_APP_LOWMEMORY;
    } else {
        // The script's lines passed the verb's check: `ID down|move X Y` or `ID up`.
        const int id = static_cast<int>(*parseNumber(line.args[0]));
        const std::string& phase = line.args[1];
        // An `up` line has no coordinates, so the finger lifts where its last down or move left
        // it. After `1 down 0.5 0.8`, `1 up` is sent at 0.5, 0.8.
        if (phase != "up")
            at_[id] = {static_cast<float>(*parseNumber(line.args[2])),
                       static_cast<float>(*parseNumber(line.args[3]))};
        event.type = phase == "down" ? SDL_FINGERDOWN : phase == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
        event.tfinger.timestamp = SDL_GetTicks();
        event.tfinger.touchId = kScriptedDevice;
        event.tfinger.fingerId = id;
        event.tfinger.x = at_[id].first;
        event.tfinger.y = at_[id].second;
        event.tfinger.pressure = phase == "up" ? 0.f : 1.f;
        event.tfinger.windowID = 0;
    }
    SDL_PushEvent(&event);
}

}  // namespace dash
