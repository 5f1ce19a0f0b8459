/*
 * Paints placeholder pictures into an ImGui draw list from filled polygons, circles and lines. The
 * entry point picks a shape from the asset, then draws a frame or a card itself or hands the box
 * to a helper. The shield stretches with its box, while the arrow and the coin are sized by the
 * shorter side and keep their proportions. The scale affects line widths and corner rounding, not
 * the size of the shape.
 */
#include "hosts/desktop/StandInPicture.h"

#include <algorithm>
#include <cmath>

namespace dash {

namespace {

void shield(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour, float scale) {
    const ImVec2 size{max.x - min.x, max.y - min.y};
    // Maps fractions of the box to screen points: (0, 0) is the top left corner and (1, 1) the
    // bottom right.
    const auto at = [&](float x, float y) { return ImVec2{min.x + size.x * x, min.y + size.y * y}; };
    // The corners run clockwise on the screen, the order ImGui's anti-aliased convex fills expect.
    const ImVec2 outline[] = {at(0.5f, 0.04f), at(0.92f, 0.2f),  at(0.86f, 0.62f),
                              at(0.5f, 0.96f), at(0.14f, 0.62f), at(0.08f, 0.2f)};
    list.AddConvexPolyFilled(outline, 6, colour);
    list.AddPolyline(outline, 6, IM_COL32(255, 255, 255, 220), ImDrawFlags_Closed, 3.f * scale);
    const ImVec2 shine[] = {at(0.5f, 0.16f), at(0.78f, 0.27f), at(0.5f, 0.42f), at(0.24f, 0.27f)};
    list.AddConvexPolyFilled(shine, 4, IM_COL32(255, 255, 255, 90));
}

// A fat arrowhead pointing `points` (x right, y up).
void arrow(ImDrawList& list, glm::vec2 points, ImVec2 min, ImVec2 max, ImU32 colour, float scale) {
    // The screen's y runs down.
    float x = points.x;
    float y = -points.y;
    const float length = std::sqrt(x * x + y * y);
    // No direction given: x is 0 as well, so the arrow points straight up.
    if (length <= 0.f) {
        y = -1.f;
    } else {
        x /= length;
        y /= length;
    }
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const float reach = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    // Turns arrow coordinates to the screen, `along` being forward and `across` sideways. Pointing
    // up (x 0, y -1), at(1, 0) is the top middle and at(-0.7, 0.8) lands at the lower right.
    const auto at = [&](float along, float across) {
        return ImVec2{centre.x + (x * along - y * across) * reach,
                      centre.y + (y * along + x * across) * reach};
    };
    const ImVec2 head[] = {at(1.f, 0.f), at(-0.7f, 0.8f), at(-0.35f, 0.f), at(-0.7f, -0.8f)};
    // Two triangles: the notch at the back makes the head concave, which ImGui's fills are not.
    list.AddTriangleFilled(head[0], head[1], head[2], colour);
    list.AddTriangleFilled(head[0], head[2], head[3], colour);
    list.AddPolyline(head, 4, IM_COL32(255, 255, 255, 230), ImDrawFlags_Closed, 2.f * scale);
}

// A gold coin seen face on: a disc, its rim and a shine.
void coin(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour, float scale) {
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    list.AddCircleFilled(centre, radius, colour, 24);
    list.AddCircle(centre, radius * 0.72f, IM_COL32(170, 110, 0, 255), 24, 2.f * scale);
    list.AddCircle(centre, radius, IM_COL32(140, 85, 0, 255), 24, 1.5f * scale);
    list.AddCircleFilled({centre.x - radius * 0.3f, centre.y - radius * 0.3f}, radius * 0.2f,
                         IM_COL32(255, 255, 255, 150), 12);
}

}  // namespace

void drawStandInPicture(ImDrawList& list, const PictureAsset* asset, ImVec2 min, ImVec2 max, ImU32 colour,
                        float fill, float scale) {
    // The right edge alone moves: a box from 100 to 300 with fill 0.25 ends at 150.
    const ImVec2 filled{min.x + (max.x - min.x) * std::clamp(fill, 0.f, 1.f), max.y};
    const float rounding = std::min({16.f * scale, (max.x - min.x) * 0.3f, (max.y - min.y) * 0.3f});
    const StandInShape shape = asset ? asset->standIn : StandInShape::Card;
    if (shape == StandInShape::Frame) {
        const float thickness = std::max(2.f, 5.f * scale);
        // ImGui centres a stroke on its path, so half the thickness inward keeps the outline
        // inside the box.
        const float half = thickness * 0.5f;
        list.AddRect({min.x + half, min.y + half}, {filled.x - half, filled.y - half}, colour, rounding, 0,
                     thickness);
        return;
    }
    // A partly filled shield or coin falls through to the plain bar at the end.
    if (shape == StandInShape::Shield && fill >= 1.f) return shield(list, min, max, colour, scale);
    // A null asset chose Card above, so `asset` can be dereferenced here.
    if (shape == StandInShape::Arrow) return arrow(list, asset->points, min, max, colour, scale);
    if (shape == StandInShape::Coin && fill >= 1.f) return coin(list, min, max, colour, scale);
    list.AddRectFilled(min, filled, colour, rounding);
}

}  // namespace dash
