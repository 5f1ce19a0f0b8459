#pragma once

#include <imgui.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

/// The game's type: one bold face loaded at a few sizes, each with a copy whose letters stand on the
/// dark edge that keeps HUD text readable over the moving scene.
class UiFonts {
public:
    /// A face at one size and its copy with the edge baked in (nullptr without one).
    struct Face {
        float pixels = 13.f;
        ImFont* font = nullptr;
        ImFont* edge = nullptr;
    };

    /// Loads the game's own bold type from `contentDir`/fonts (through SDL's file streams, as a phone reads
    /// its package), else ImGui's own face with the reason in `note`; call once after ImGui's context
    /// exists and before its first frame.
    void load(const std::filesystem::path& contentDir, std::string& note);
    /// The loaded face that draws `pixels`-high text best.
    Face pick(float pixels) const;
    /// True when a TTF was found (false: ImGui's small bitmap face, scaled).
    bool hasTrueType() const { return trueType_; }

private:
    std::vector<Face> faces_;
    // The type's file: ImGui reads it from here while it builds its atlas.
    std::string ttf_;
    bool trueType_ = false;
};

/// How a piece of text is drawn.
struct TextStyle {
    float pixels = 32.f;
    ImU32 colour = IM_COL32_WHITE;
    /// A dark edge, a little lower than the text: readable on any background.
    bool outlined = true;
};

/// The size of `text` (lines split at '\n') in `style`.
ImVec2 measureText(const UiFonts& fonts, std::string_view text, const TextStyle& style);
/// Draws `text` with each line centred on `centre.x`, the block centred on `centre.y`.
void drawText(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 centre,
              const TextStyle& style);

/// `colour` with its red, green and blue scaled by `factor` (clamped), alpha kept.
ImU32 shade(ImU32 colour, float factor);

}  // namespace dash
