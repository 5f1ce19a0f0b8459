/*
 * Opens a bare, transparent ImGui window over the whole display when the object is made and closes
 * it when the object goes, so both must happen within one ImGui frame.
 */
#include "hosts/desktop/ScreenOverlay.h"

#include <algorithm>

namespace dash {

namespace {

ImDrawList& beginOverlay(const char* id, ImVec2 screen) {
    ImGui::SetNextWindowPos({0.f, 0.f});
    ImGui::SetNextWindowSize(screen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.f, 0.f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFocus();
    return *ImGui::GetWindowDrawList();
}

}  // namespace

// Initialisers run in declaration order: `scale` and the window both need `screen` first. A 900 x
// 1200 display gives min(2, 1.5) = 1.5.
ScreenOverlay::ScreenOverlay(const char* id)
    : screen(ImGui::GetIO().DisplaySize),
      scale(std::min(screen.x / 450.f, screen.y / 800.f)),
      list(beginOverlay(id, screen)) {}

ScreenOverlay::~ScreenOverlay() {
    ImGui::End();
    ImGui::PopStyleVar(2);
}

}  // namespace dash
