/*
 * Asks the player whether to leave and reports the choice. While open, each draw lays a dimmed
 * screen, a panel and two buttons over the frame, and a click on either becomes the answer. Any
 * answer closes the prompt, so it is returned for one frame only and the caller must act on it
 * then; quitting itself is left to the caller.
 */
#include "hosts/desktop/QuitPrompt.h"

#include <imgui.h>

#include "hosts/desktop/ScreenOverlay.h"
#include "hosts/desktop/UiText.h"

namespace dash {

namespace {

// An invisible ImGui button takes the input while the visible one is painted into the list. The id
// must differ between buttons, as ImGui tells them apart by it.
bool drawChoice(ImDrawList& list, const UiFonts& fonts, const char* id, const char* caption, ImVec2 centre,
                ImVec2 size, ImU32 colour, float scale) {
    const ImVec2 min{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f};
    const ImVec2 max{centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
    ImGui::SetCursorScreenPos(min);
    const bool clicked = ImGui::InvisibleButton(id, size);
    // The hover test refers to the last item submitted, so it must follow the InvisibleButton
    // directly.
    const ImU32 body = ImGui::IsItemHovered() ? shade(colour, 1.15f) : colour;
    const float rounding = 16.f * scale;
    // Drawn before the body and 5 units lower, so only its bottom edge shows.
    list.AddRectFilled({min.x, min.y + 5.f * scale}, {max.x, max.y + 5.f * scale}, shade(colour, 0.55f),
                       rounding);
    list.AddRectFilled(min, max, body, rounding);
    drawText(list, fonts, caption, centre, {26.f * scale, IM_COL32_WHITE, true});
    return clicked;
}

QuitPrompt::Answer drawQuestion(const UiFonts& fonts) {
    const ScreenOverlay overlay("##quit");
    const ImVec2 screen = overlay.screen;
    const float scale = overlay.scale;
    ImDrawList& list = overlay.list;
    list.AddRectFilled({0.f, 0.f}, screen, IM_COL32(5, 10, 25, 170));
    const ImVec2 centre{screen.x * 0.5f, screen.y * 0.5f};
    const ImVec2 half{170.f * scale, 120.f * scale};
    list.AddRectFilled({centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y},
                       IM_COL32(20, 30, 52, 255), 22.f * scale);
    list.AddRect({centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y},
                 IM_COL32(255, 255, 255, 60), 22.f * scale, 0, 2.f * scale);
    drawText(list, fonts, "LEAVE DASHFIELD?", {centre.x, centre.y - 62.f * scale},
             {34.f * scale, IM_COL32(255, 210, 63, 255), true});
    using Answer = QuitPrompt::Answer;
    Answer answer = Answer::None;
    // With centres 78 to each side, buttons 140 wide leave a gap of 16 and end at 148, inside the
    // panel's half width of 170.
    const ImVec2 button{140.f * scale, 60.f * scale};
    if (drawChoice(list, fonts, "##stay", "STAY", {centre.x - 78.f * scale, centre.y + 40.f * scale}, button,
                   IM_COL32(46, 204, 113, 255), scale))
        answer = Answer::Stay;
    if (drawChoice(list, fonts, "##leave", "QUIT", {centre.x + 78.f * scale, centre.y + 40.f * scale}, button,
                   IM_COL32(231, 76, 60, 255), scale))
        answer = Answer::Quit;
    return answer;
}

}  // namespace

QuitPrompt::Answer QuitPrompt::draw(const UiFonts& fonts) {
    if (!open_) return Answer::None;
    const Answer answer = drawQuestion(fonts);
    if (answer != Answer::None) open_ = false;
    return answer;
}

}  // namespace dash
