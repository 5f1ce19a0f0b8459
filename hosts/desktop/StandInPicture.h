#pragma once

#include <imgui.h>

#include <string_view>

namespace dash {

/// Draws a UI picture that has no file, from what its name says: a "frame" is an outline, a "shield"
/// a shield, an "arrow" an arrowhead pointing the way the rest of the name says ("ArrowUpLeft"), a
/// "coin" a gold coin, anything else a rounded card. `fill` (0..1) uncovers it from the left, as a
/// filled image.
void drawStandInPicture(ImDrawList& list, std::string_view name, ImVec2 min, ImVec2 max, ImU32 colour,
                        float fill, float scale);

/// True for a name drawn as a shape of its own (frame, shield, arrow, coin): it needs no file.
bool isStandInShape(std::string_view name);

}  // namespace dash
