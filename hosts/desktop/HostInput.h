#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/Session.h"

namespace dash {

class World;

/// The player's devices as the game's input: keys by lower-case name, a tilt in -1..1 from the
/// accelerometer where SDL has one, else ramped by the arrow keys, A and D or a gamepad stick (which
/// move the on-screen stick instead while one is shown); and gamepad rumble for vibration.
class HostInput {
public:
    HostInput() = default;
    ~HostInput();
    HostInput(const HostInput&) = delete;
    HostInput& operator=(const HostInput&) = delete;

    /// Told every key and tilt handed to the game, for a recording.
    void setInputNote(HostInputNote note) { note_ = std::move(note); }
    /// Opens the accelerometer and the gamepads present (after SDL_Init).
    void open();
    /// One SDL event; keys that went down reach the world's input. Returns true for Escape (or a
    /// gamepad's back button): the caller goes back a screen.
    bool handle(const SDL_Event& event, World& world);
    /// Before each frame: moves the tilt on by `dt` and hands it to the world when it changed, so a
    /// scripted tilt holds until the player touches a control.
    void beforeFrame(World& world, float dt);
    /// Rumbles the first gamepad that can; false when none can.
    bool rumble();
    /// Where SDL has no accelerometer (a browser's motion sensor), the host reports the device's x
    /// acceleration itself, in m/s^2 as SDL would.
    void reportAcceleration(float x) { reportedAcceleration_ = x; }
    /// The tilt the player gives now, -1..1.
    float tilt() const { return tilt_; }

private:
    void addController(int deviceIndex);
    void pressKey(World& world, const std::string& name);
    float steering() const;
    // Moves every live on-screen stick by the keys' steering; false when none is live.
    bool steerSticks(World& world, float before);

    SDL_Sensor* accelerometer_ = nullptr;
    std::vector<SDL_GameController*> controllers_;
    float keyTilt_ = 0.f;
    float tilt_ = 0.f;
    float handedOver_ = 0.f;
    std::optional<float> reportedAcceleration_;
    HostInputNote note_;
};

}  // namespace dash
