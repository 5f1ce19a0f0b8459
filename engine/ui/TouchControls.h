#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/ui/HudLayout.h"

namespace dash {

class Button;
class Joystick;
class Widget;

/// The fingers on the HUD, at the input step of every frame in both hosts, from `Input::touches`. A
/// button, the stick and a held control (FIRE) each follow the finger that went down on it, and no
/// other finger moves or lets go of them, so two thumbs play at once. A finger that goes down on
/// nothing (or on a picture that shields what is under it) holds nothing: sliding onto a control
/// later presses nothing. A button clicks when its finger comes up on it; a repeating one is held
/// from down to up; the stick is pushed to where its finger is and springs back when it lifts.
class TouchControls final : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    void simulate(World& world, float gameDeltaSeconds) override;
    /// True while a finger holds this control (it is drawn pressed).
    bool holds(const Widget& widget) const;
    /// How many fingers are down now.
    std::size_t fingersDown() const { return fingers_.size(); }

private:
    struct Finger {
        int id = 0;
        /// Where it was last seen: it comes up there.
        glm::vec2 at{0.f};
        Ref<Button> button;
        Ref<Joystick> stick;
    };

    void down(const Touch& touch, glm::vec2 at);
    void move(Finger& finger, glm::vec2 at);
    void up(const Finger& finger);
    const std::vector<PlacedWidget>& hud();

    std::vector<Finger> fingers_;
    World* world_ = nullptr;
    glm::vec2 screen_{kHudReferenceWidth, kHudReferenceHeight};
    // Laid out at most once a frame, when a finger needs it.
    std::optional<std::vector<PlacedWidget>> hud_;
};

}  // namespace dash
