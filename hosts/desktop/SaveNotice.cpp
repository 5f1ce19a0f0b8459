/*
 * Paints a red band across the top of the screen, as tall as its wrapped text.
 */
#include "hosts/desktop/SaveNotice.h"

#include <imgui.h>

namespace dash {

void drawSaveNotice(const std::string& text) {
    if (text.empty()) return;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Must wrap at the same width as AddText below, or the band would not fit the text.
    const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, screen.x - 24.f);
    const ImVec2 min{0.f, 0.f};
    const ImVec2 max{screen.x, size.y + 16.f};
    list.AddRectFilled(min, max, IM_COL32(150, 20, 20, 230));
    list.AddText(nullptr, 0.f, ImVec2{12.f, 8.f}, IM_COL32(255, 255, 255, 255), text.c_str(), nullptr,
                 screen.x - 24.f);
}

}  // namespace dash
