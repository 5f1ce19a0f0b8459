#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

/// What the player does this frame, as the host reports it: device tilt and keys that went down.
class Input {
public:
    /// The x component of the device's acceleration (tilt), as the platform reports it.
    float tiltX() const { return tiltX_; }
    void setTiltX(float value) { tiltX_ = value; }

    /// True in the frame in which the key went down ("space", "a", "escape", ...).
    bool keyDown(std::string_view key) const {
        return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
    }
    void pressKey(std::string key) { keysDown_.push_back(std::move(key)); }
    /// Called by the world after each frame.
    void endFrame() { keysDown_.clear(); }

private:
    float tiltX_ = 0.f;
    std::vector<std::string> keysDown_;
};

}  // namespace dash
