#pragma once

#include <imgui.h>

#include <vector>

#include "engine/ui/HudLayout.h"
#include "hosts/desktop/UiText.h"

namespace dash {

class World;
class TextLabel;
class TouchControls;
class PictureCache;

/// Draws the live UI components of the world with ImGui, laid out by the engine's HUD layout on the
/// screen ImGui draws (the window's drawn pixels). What the fingers do to the controls is the world's
/// (TouchControls): the painter shows a control pressed while a finger holds it, and lit under the mouse.
class UiPainter {
public:
    UiPainter(PictureCache& pictures, const UiFonts& fonts) : pictures_(pictures), fonts_(fonts) {}

    /// Inside an ImGui frame: the whole HUD of the world. With `showsHover` false (an advertisement
    /// or a question is over it) nothing lights under the mouse.
    void draw(World& world, bool showsHover);

private:
    struct Entry {
        PlacedWidget placed;
        ImVec2 min, max;
        bool hovered = false;
        bool held = false;
    };

    void drawLabel(ImDrawList& list, const TextLabel& label, ImVec2 min, ImVec2 max, float fitWidth) const;
    void drawButton(ImDrawList& list, const Entry& entry) const;
    void drawImage(ImDrawList& list, const Entry& entry) const;
    void drawJoystick(ImDrawList& list, const Entry& entry) const;

    PictureCache& pictures_;
    const UiFonts& fonts_;
    std::vector<Entry> entries_;
    float scale_ = 1.f;
    ImVec2 screen_{kHudReferenceWidth, kHudReferenceHeight};
};

}  // namespace dash
