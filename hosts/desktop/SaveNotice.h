#pragma once

#include <string>

namespace dash {

/// Draws the one notice that progress is not being saved, as a banner across the top; nothing when
/// `text` is empty. Call between ImGui::NewFrame and ImGui::Render.
void drawSaveNotice(const std::string& text);

}  // namespace dash
