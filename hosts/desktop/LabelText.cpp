#include "hosts/desktop/LabelText.h"

#include <algorithm>

#include "engine/ui/TextLabel.h"

namespace dash {

PlacedText placeLabelText(const UiFonts& fonts, const TextLabel& label, ImVec2 min, ImVec2 max,
                          float fitWidth, float scale, ImVec2 screen) {
    PlacedText placed;
    placed.style.pixels = std::max(label.fontSize, 4.f) * scale;
    placed.style.colour = ImGui::ColorConvertFloat4ToU32(
        {label.colour.r, label.colour.g, label.colour.b, std::clamp(label.colour.a, 0.f, 1.f)});
    placed.size = measureText(fonts, label.text(), placed.style);
    if (fitWidth > 0.f && placed.size.x > fitWidth) {
        placed.style.pixels *= fitWidth / placed.size.x;
        placed.size = measureText(fonts, label.text(), placed.style);
    }
    // A counter that just went up swells over its place for a moment.
    if (const float swell = label.drawnScale(); swell != 1.f) {
        placed.style.pixels *= swell;
        placed.size = measureText(fonts, label.text(), placed.style);
    }
    placed.centre = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    // A label that outgrows its place still stays on the screen.
    const float margin = 6.f * scale;
    const float halfWidth = placed.size.x * 0.5f;
    if (placed.size.x + 2.f * margin < screen.x)
        placed.centre.x = std::clamp(placed.centre.x, margin + halfWidth, screen.x - margin - halfWidth);
    return placed;
}

}  // namespace dash
