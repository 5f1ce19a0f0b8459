#pragma once

#include <imgui.h>

#include "hosts/desktop/UiText.h"

namespace dash {

class TextLabel;

/// Where a label's text is drawn, and at what size.
struct PlacedText {
    TextStyle style;
    ImVec2 centre{0.f, 0.f};
    ImVec2 size{0.f, 0.f};
    ImVec2 min() const { return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f}; }
    ImVec2 max() const { return {centre.x + size.x * 0.5f, centre.y + size.y * 0.5f}; }
};

/// `label`'s text centred in the box `min`..`max` at its font size times `scale`, made smaller where it
/// is wider than `fitWidth`, and kept on a `screen`-sized screen: a coin total of many digits shrinks
/// in its place instead of running under the control beside it.
PlacedText placeLabelText(const UiFonts& fonts, const TextLabel& label, ImVec2 min, ImVec2 max,
                          float fitWidth, float scale, ImVec2 screen);

/// How wide a button's caption may be: a little narrower than the button, clear of its rounded ends.
inline float captionWidth(float buttonWidth) {
    return buttonWidth * 0.88f;
}

}  // namespace dash
