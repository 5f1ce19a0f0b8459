#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/Input.h"

namespace dash {

class World;
class Widget;

/// The reference screen that widget offsets and sizes are written for (a 9:16 phone in portrait).
inline constexpr float kHudReferenceWidth = 450.f;
inline constexpr float kHudReferenceHeight = 800.f;

/// A rectangle on the screen in pixels, y down.
struct ScreenBox {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    bool contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

/// Reference pixels to screen pixels: the reference screen fitted inside this one. A screen of more
/// pixels (a taller phone, a high-density one) scales the HUD up with it.
float hudScale(glm::vec2 screen);

/// Where a widget sits on a `screen`-sized screen. Offsets and sizes are reference pixels; the anchor
/// follows the real screen, so a wider or taller one spreads the corners apart instead of stretching
/// the controls.
ScreenBox placeOnScreen(const Widget& widget, glm::vec2 screen);

/// `screen` as a vector of pixels.
inline glm::vec2 pixelsOf(ScreenSize screen) {
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

/// One piece of the HUD as it is laid out now.
struct PlacedWidget {
    enum class Kind : std::uint8_t { Label, Button, Image, Joystick };
    Kind kind = Kind::Label;
    Widget* widget = nullptr;
    ScreenBox box;
    /// Takes the fingers that land on it: controls, and pictures that shield what lies under them.
    bool catchesTouches = false;
};

/// The live widgets of the world in drawing order (what comes later is drawn on top), captions left
/// out: a button draws its own. Widgets in the world (bars over enemies) are not on the screen.
std::vector<PlacedWidget> layOutHud(World& world, glm::vec2 screen);

/// The topmost piece of `hud` that takes a finger at `point`, or nullptr: a shielding picture answers
/// for what lies under it.
const PlacedWidget* touchedAt(const std::vector<PlacedWidget>& hud, glm::vec2 point);

}  // namespace dash
