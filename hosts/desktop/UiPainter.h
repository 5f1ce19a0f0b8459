#pragma once

#include <imgui.h>

#include <vector>

#include "engine/core/Ref.h"
#include "hosts/common/Session.h"
#include "hosts/desktop/UiText.h"

namespace dash {

class World;
class Widget;
class Button;
class TextLabel;
class Image;
class Joystick;
class PictureCache;

/// Draws the live UI components of the world with ImGui, laid out on the 450 x 800 reference screen
/// scaled to the window, and turns the player's clicks and drags into button clicks and joystick moves.
class UiPainter {
public:
    static constexpr float kReferenceWidth = 450.f;
    static constexpr float kReferenceHeight = 800.f;

    UiPainter(PictureCache& pictures, const UiFonts& fonts) : pictures_(pictures), fonts_(fonts) {}

    /// Inside an ImGui frame: the whole HUD of the world. With `takesInput` false (an advertisement
    /// is on screen) nothing reacts to the mouse.
    void draw(World& world, bool takesInput);

    /// Told every tap, press, lift and stick move handed to the game, for a recording.
    void setInputNote(HostInputNote note) { note_ = std::move(note); }

    /// Where a widget sits on a `screen`-sized window: its top-left and bottom-right corners.
    static void place(const Widget& widget, ImVec2 screen, ImVec2& min, ImVec2& max);

private:
    enum class Kind { Label, Button, Image, Joystick };
    struct Entry {
        Kind kind;
        Widget* widget;
        ImVec2 min, max;
        bool hovered = false;
        bool held = false;
    };

    void collect(World& world, ImVec2 screen);
    void interact(World& world, Entry& entry);
    void drawLabel(ImDrawList& list, const TextLabel& label, ImVec2 min, ImVec2 max, float fitWidth) const;
    void drawButton(ImDrawList& list, const Entry& entry) const;
    void drawImage(ImDrawList& list, const Entry& entry) const;
    void drawJoystick(ImDrawList& list, const Entry& entry) const;

    PictureCache& pictures_;
    const UiFonts& fonts_;
    std::vector<Entry> entries_;
    float scale_ = 1.f;
    ImVec2 screen_{kReferenceWidth, kReferenceHeight};
    HostInputNote note_;
};

}  // namespace dash
