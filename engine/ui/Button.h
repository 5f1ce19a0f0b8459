#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ClickBinding.h"
#include "engine/core/Colour.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// The sound every accepted press of a button that does not repeat plays.
inline constexpr std::string_view kClickSound = "click";

/// A clickable control; its caption is a text label on a child object.
class Button : public Widget {
    DASH_COMPONENT(Button, Widget)

    Ref<TextLabel> label;
    std::vector<ClickBinding> onClick;
    Colour colour{0.16f, 0.55f, 0.95f, 1.f};
    bool interactable = true;
    /// 0: a press clicks once. Above 0: a press clicks at once and then every `repeatSeconds` of game
    /// time for as long as the player holds the button down (a fire control).
    float repeatSeconds = 0.f;
    /// The way back (Escape, a phone's back key) presses this button before any other: it closes the
    /// panel it stands on.
    bool closesPanel = false;
    /// The way back presses this button when no panel's is live: it leaves the scene.
    bool goesBack = false;

    static void describe(Fields<Button>& f) {
        f("label", &Button::label)("onClick", &Button::onClick)("colour", &Button::colour)(
            "interactable", &Button::interactable)("repeatSeconds", &Button::repeatSeconds)(
            "closesPanel", &Button::closesPanel)("goesBack", &Button::goesBack);
        describePlacement(f);
    }

    /// The label that names it: its label field, else the first label on it or under it.
    const TextLabel* caption() const;
    /// What a click does: a tap sound ("click", but not at a repeating button) and every binding in
    /// order, if the button is live and interactable. Returns false when the click was refused.
    bool click();
    /// The player puts a finger on a repeating button (true) or lifts it (false); the first press
    /// clicks at once. A button that does not repeat ignores this and clicks on release as before.
    void setHeld(bool held);
    bool held() const { return held_; }
    /// Moves a held repeating button on by `seconds` of game time, clicking as often as is due.
    void holdFor(float seconds);

protected:
    void onLiveChanged(bool live) override;

private:
    bool held_ = false;
    float heldFor_ = 0.f;
    // The frame of the press: it clicked then, and its time counts from the next frame on, whichever
    // comes first at the input step, the finger or the repeat.
    std::uint64_t pressedInFrame_ = 0;
};

}  // namespace dash
