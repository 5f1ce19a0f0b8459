#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/Touch.h"

namespace dash {

/// The screen the HUD is laid out on, in pixels (drawn pixels: a high-density screen has more).
struct ScreenSize {
    int width = 450;
    int height = 800;
    bool operator==(const ScreenSize&) const = default;
};

/// What the player does this frame: device tilt, keys that went down and fingers on the screen. The
/// host reports input whenever it arrives; the game sees it from the input step of the next frame on
/// (step 4, with the clicks and joystick moves the host posts), never halfway through a frame. The
/// world's one is `world.service<Input>()`.
class Input : public WorldSystem {
public:
    /// The x component of the device's acceleration (tilt), as the platform reports it.
    float tiltX() const { return tiltX_; }
    /// True in the frame in which the key went down ("space", "a", "escape", ...).
    bool keyDown(std::string_view key) const {
        return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
    }
    /// The fingers' changes that reach this frame, in the order they happened.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The screen that touches are fractions of, as it was at this frame's input step.
    ScreenSize screen() const { return screen_; }

    // ---- the host's side
    void setTiltX(float value) { nextTiltX_ = value; }
    void pressKey(std::string key) { nextKeys_.push_back(std::move(key)); }
    /// A finger's change. Moves of one finger since its last report fold into the latest, so a frame
    /// sees where a finger is, not every step it took on the way.
    void touch(const Touch& touch);
    /// The screen's size now (the window was resized, or turned).
    void setScreen(ScreenSize screen) { nextScreen_ = screen; }

    // ---- the world's side
    SystemPhase phase() const override { return SystemPhase::InputArrives; }
    void simulate(World& /*world*/, float /*gameDeltaSeconds*/) override { beginFrame(); }
    void inputDropped(World& /*world*/) override { dropPending(); }
    void frameEnded(World& /*world*/) override { endFrame(); }
    /// At the input step: what the host reported since the last one becomes what the game sees.
    void beginFrame() {
        tiltX_ = nextTiltX_;
        screen_ = nextScreen_;
        keysDown_.swap(nextKeys_);
        nextKeys_.clear();
        touches_.swap(nextTouches_);
        nextTouches_.clear();
    }
    /// While the game is held (an advertisement on screen): keys pressed and fingers put down meanwhile
    /// never reach it; the tilt is a state and keeps its latest value, and a finger that comes up still
    /// lets go of what it held.
    void dropPending();
    /// After each frame: keys that went down and the fingers' changes are forgotten.
    void endFrame() {
        keysDown_.clear();
        touches_.clear();
    }

private:
    float tiltX_ = 0.f;
    float nextTiltX_ = 0.f;
    ScreenSize screen_;
    ScreenSize nextScreen_;
    std::vector<std::string> keysDown_;
    std::vector<std::string> nextKeys_;
    std::vector<Touch> touches_;
    std::vector<Touch> nextTouches_;
};

inline void Input::touch(const Touch& touch) {
    addTouch(nextTouches_, touch);
}

inline void Input::dropPending() {
    nextKeys_.clear();
    std::erase_if(nextTouches_, [](const Touch& touch) { return touch.phase != TouchPhase::Up; });
}

}  // namespace dash
