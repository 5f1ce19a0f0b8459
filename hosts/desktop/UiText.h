#pragma once

#include <string_view>
#include <vector>

#include <imgui.h>

namespace dash {

/// The game's type: one bold face loaded at a few sizes, so that any size on screen is drawn sharp.
class UiFonts {
public:
    /// Loads a bold TTF from /usr/share/fonts when there is one, else ImGui's own face; call once
    /// after ImGui's context exists and before its first frame.
    void load();
    /// The loaded font that draws `pixels`-high text best.
    ImFont* pick(float pixels) const;
    /// True when a TTF was found (false: ImGui's small bitmap face, scaled).
    bool hasTrueType() const { return trueType_; }

private:
    struct Sized {
        float pixels;
        ImFont* font;
    };
    std::vector<Sized> fonts_;
    bool trueType_ = false;
};

/// How a piece of text is drawn.
struct TextStyle {
    float pixels = 32.f;
    ImU32 colour = IM_COL32_WHITE;
    /// A dark edge and drop shadow that keep text readable over the moving scene.
    bool outlined = true;
};

/// The size of `text` (lines split at '\n') in `style`.
ImVec2 measureText(const UiFonts& fonts, std::string_view text, const TextStyle& style);
/// Draws `text` with each line centred on `centre.x`, the block centred on `centre.y`.
void drawText(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 centre, const TextStyle& style);

/// `colour` with its red, green and blue scaled by `factor` (clamped), alpha kept.
ImU32 shade(ImU32 colour, float factor);

}  // namespace dash
