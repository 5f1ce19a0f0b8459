#pragma once

#include <imgui.h>

namespace dash {

/// A window over the whole screen that takes the focus from the HUD under it, for a card or a question
/// that holds the game. Made inside an ImGui frame; draw on `list`; the window ends with the object.
class ScreenOverlay {
public:
    explicit ScreenOverlay(const char* id);
    ~ScreenOverlay();
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;

    /// The display's size in pixels.
    const ImVec2 screen;
    /// Pixels per unit of the 450 x 800 portrait screen the cards are laid out on.
    const float scale;
    /// Where the overlay draws.
    ImDrawList& list;
};

}  // namespace dash
