#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

/// What the player does this frame: device tilt and keys that went down. The host reports input
/// whenever it arrives; the game sees it from the input step of the next frame on (step 4, with
/// the clicks and joystick moves the host posts), never halfway through a frame.
class Input {
public:
    /// The x component of the device's acceleration (tilt), as the platform reports it.
    float tiltX() const { return tiltX_; }
    /// True in the frame in which the key went down ("space", "a", "escape", ...).
    bool keyDown(std::string_view key) const {
        return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
    }

    // ---- the host's side
    void setTiltX(float value) { nextTiltX_ = value; }
    void pressKey(std::string key) { nextKeys_.push_back(std::move(key)); }

    // ---- the world's side
    /// At the input step: what the host reported since the last one becomes what the game sees.
    void beginFrame() {
        tiltX_ = nextTiltX_;
        keysDown_.swap(nextKeys_);
        nextKeys_.clear();
    }
    /// While the game is held (an advertisement on screen): keys pressed meanwhile never reach it; the
    /// tilt is a state and keeps its latest value.
    void dropPending() { nextKeys_.clear(); }
    /// After each frame: keys that went down are forgotten.
    void endFrame() { keysDown_.clear(); }

private:
    float tiltX_ = 0.f;
    float nextTiltX_ = 0.f;
    std::vector<std::string> keysDown_;
    std::vector<std::string> nextKeys_;
};

}  // namespace dash
