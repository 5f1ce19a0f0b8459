#pragma once

#include <imgui.h>

#include "engine/scene/AssetManifest.h"

namespace dash {

/// Draws a UI picture that has no file as the stand-in the manifest gives it (`asset`; undeclared: a
/// rounded card): a frame is an outline, a shield a shield, an arrow an arrowhead pointing its way, a
/// coin a gold coin, a card a rounded card. `fill` (0..1) uncovers it from the left, as a filled image.
void drawStandInPicture(ImDrawList& list, const PictureAsset* asset, ImVec2 min, ImVec2 max, ImU32 colour,
                        float fill, float scale);

}  // namespace dash
