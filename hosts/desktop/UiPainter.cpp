/*
 * Draws the HUD of a world into one borderless ImGui window that covers the whole screen. The
 * layout supplies the widgets' boxes and their order; a first pass joins each box with its pressed
 * and hovered state, and a second pass hands the results to a drawing routine chosen by the
 * widget's kind. Those routines share the scale and screen size stored at the start of the call,
 * so they rely on that step having run first. Captions are reached through their button, not
 * through a case of their own, and use the same label routine as free-standing labels.
 */
#include "hosts/desktop/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchControls.h"
#include "hosts/desktop/LabelText.h"
#include "hosts/desktop/PictureCache.h"
#include "hosts/desktop/StandInPicture.h"

namespace dash {

namespace {

ImU32 toImGui(const Colour& c, float alphaFactor = 1.f) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaFactor, 0.f, 1.f)});
}

// Moves red, green and blue the given share of their remaining way to 1 and keeps alpha: 0.5 with
// an amount of 0.12 becomes 0.56. Unlike scaling by a factor, this lightens black too.
ImU32 towardsWhite(ImU32 colour, float amount) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x += (1.f - c.x) * amount;
    c.y += (1.f - c.y) * amount;
    c.z += (1.f - c.z) * amount;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// Asked of a button's caption, which is found through the button's own pointer and so needs its
// own check before it is drawn.
bool live(const Component& component) {
    return component.enabled() && component.attached() && component.object().activeInHierarchy();
}

ImVec2 toImGui(glm::vec2 point) {
    return {point.x, point.y};
}

}  // namespace

void UiPainter::draw(World& world, bool showsHover) {
    const ImGuiIO& io = ImGui::GetIO();
    screen_ = io.DisplaySize;
    scale_ = hudScale({screen_.x, screen_.y});
    const std::vector<PlacedWidget> hud = layOutHud(world, {screen_.x, screen_.y});
    const TouchControls* fingers = world.findService<TouchControls>();
    // The result is compared with the placed widgets below, so `hud` has to stay alive and
    // unchanged until that loop ends.
    const PlacedWidget* underMouse = showsHover ? touchedAt(hud, {io.MousePos.x, io.MousePos.y}) : nullptr;
    entries_.clear();
    for (const PlacedWidget& placed : hud) {
        Entry entry{placed, toImGui(placed.box.min), toImGui(placed.box.max)};
        entry.held = fingers != nullptr && fingers->holds(*placed.widget);
        entry.hovered = underMouse != nullptr && underMouse->widget == placed.widget;
        // A button that can't be used shows no reaction: clearing both flags here keeps it from
        // sinking or lighting up in drawButton.
        if (placed.kind == PlacedWidget::Kind::Button &&
            !static_cast<const Button&>(*placed.widget).interactable)
            entry.hovered = entry.held = false;
        entries_.push_back(entry);
    }

    // The window matches the screen and has no padding or border, so layout coordinates serve
    // directly as draw coordinates and its clip area cuts nothing off at the edges.
    ImGui::SetNextWindowPos({0.f, 0.f});
    ImGui::SetNextWindowSize(screen_);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.f, 0.f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    // With NoInputs ImGui leaves the mouse to whatever else wants it; hovering was worked out
    // above from the layout instead.
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoInputs;
    ImGui::Begin("##hud", nullptr, kFlags);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // Widgets are painted in layout order, so where two overlap the later one lies on top.
    for (const Entry& entry : entries_) {
        switch (entry.placed.kind) {
            case PlacedWidget::Kind::Label:
                // A total that outgrows its place (five digits of coins) shrinks into it rather than
                // running under the buttons beside it.
                drawLabel(list, static_cast<const TextLabel&>(*entry.placed.widget), entry.min, entry.max,
                          entry.max.x - entry.min.x);
                break;
            case PlacedWidget::Kind::Button:
                drawButton(list, entry);
                break;
            case PlacedWidget::Kind::Image:
                drawImage(list, entry);
                break;
            case PlacedWidget::Kind::Joystick:
                drawJoystick(list, entry);
                break;
        }
    }
    ImGui::End();
    // Matches the two pushes above; the count must change with them, or the style would leak into
    // later windows.
    ImGui::PopStyleVar(2);
}

void UiPainter::drawLabel(ImDrawList& list, const TextLabel& label, ImVec2 min, ImVec2 max,
                          float fitWidth) const {
    if (label.text().empty()) return;
    const PlacedText text = placeLabelText(fonts_, label, min, max, fitWidth, scale_, screen_);
    drawText(list, fonts_, label.text(), text.centre, text.style);
}

void UiPainter::drawButton(ImDrawList& list, const Entry& entry) const {
    const auto& button = static_cast<const Button&>(*entry.placed.widget);
    const float height = entry.max.y - entry.min.y;
    // At scale 1 a button 100 high gets corners of 20 (32 is capped), one 40 high gets 12.8.
    // Staying under half the height leaves room for the split between the two face parts.
    const float rounding = std::min(height * 0.32f, 20.f * scale_);
    // The face moves down by as much as the side gets shorter, so the foot of the button stays
    // put: at scale 1 it is 0 + 5 below the box at rest and 3 + 2 when held.
    const float sink = entry.held ? 3.f * scale_ : 0.f;
    const ImVec2 min{entry.min.x, entry.min.y + sink};
    const ImVec2 max{entry.max.x, entry.max.y + sink};
    ImU32 body = toImGui(button.colour, button.interactable ? 1.f : 0.55f);
    if (!button.interactable) body = shade(body, 0.6f);
    if (entry.hovered) body = towardsWhite(body, 0.12f);
    if (entry.held) body = shade(body, 0.85f);
    const float alpha = std::clamp(button.colour.a, 0.f, 1.f);
    const float depth = 5.f * scale_ - sink;
    // A button with a nearly clear colour paints no body, but its caption is still drawn below.
    if (alpha > 0.05f) {
        // Every layer costs its whole area in pixels, and buttons are the largest things on the screen:
        // the side, the lit upper face and the face below it are laid side by side, not stacked.
        // The side shows below the face: it stands up from the screen (and sinks when pressed).
        const float split = std::clamp(min.y + height * 0.45f, min.y + rounding, max.y - rounding);
        // The side starts one corner radius above the face's lower edge, so that its colour fills
        // the gaps outside the face's rounded corners.
        if (depth > 0.f)
            list.AddRectFilled({min.x, max.y - rounding}, {max.x, max.y + depth}, shade(body, 0.55f),
                               rounding, ImDrawFlags_RoundCornersBottom);
        list.AddRectFilled(min, {max.x, split}, towardsWhite(body, 0.15f), rounding,
                           ImDrawFlags_RoundCornersTop);
        list.AddRectFilled({min.x, split}, max, body, rounding, ImDrawFlags_RoundCornersBottom);
        list.AddRect(min, max, IM_COL32(255, 255, 255, static_cast<int>(70.f * alpha)), rounding, 0,
                     1.5f * scale_);
    }
    const TextLabel* caption = button.caption();
    // The caption gets the shifted box, so it sinks together with the face.
    if (caption && live(*caption)) drawLabel(list, *caption, min, max, captionWidth(max.x - min.x));
}

void UiPainter::drawImage(ImDrawList& list, const Entry& entry) const {
    const auto& image = static_cast<const Image&>(*entry.placed.widget);
    const float fill = image.fillAmount();
    if (fill <= 0.f || image.colour.a <= 0.f) return;
    // The fill uncovers the picture from its left edge.
    const ImVec2 max{entry.min.x + (entry.max.x - entry.min.x) * fill, entry.max.y};
    const ImU32 colour = toImGui(image.colour);
    const PictureCache::Picture& picture = pictures_.find(image.picture);
    if (picture.texture != 0) {
        const auto texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(picture.texture));
        // The right texture coordinate shrinks with the box, so the picture is cut and not
        // squeezed: at a fill of 0.25, a box 200 wide shows the picture's left quarter in 50.
        list.AddImage(texture, entry.min, max, {0.f, 0.f}, {fill, 1.f}, colour);
        return;
    }
    drawStandInPicture(list, pictures_.asset(image.picture), entry.min, entry.max, colour, fill, scale_);
}

void UiPainter::drawJoystick(ImDrawList& list, const Entry& entry) const {
    const auto& stick = static_cast<const Joystick&>(*entry.placed.widget);
    const ImVec2 size{entry.max.x - entry.min.x, entry.max.y - entry.min.y};
    const ImVec2 centre{(entry.min.x + entry.max.x) * 0.5f, (entry.min.y + entry.max.y) * 0.5f};
    // Half the shorter side, the measure for the track, the knob and its travel: 50 for a box of
    // 200 by 100.
    const float knob = std::min(size.x, size.y) * 0.5f;
    const bool wide = stick.slider || stick.horizontalOnly;
    if (wide) {
        const float track = knob * 0.55f;
        list.AddRectFilled({entry.min.x, centre.y - track}, {entry.max.x, centre.y + track},
                           IM_COL32(10, 20, 45, 120), track);
        list.AddRect({entry.min.x, centre.y - track}, {entry.max.x, centre.y + track},
                     IM_COL32(255, 255, 255, 120), track, 0, 2.f * scale_);
        // Arrows at both ends say which way to drag.
        const float a = track * 0.55f;
        // `side` mirrors the triangle so that each tip points outwards. In a 200 by 100 box the
        // track's half height is 27.5 and the arrows sit 75.25 either side of the centre.
        for (float side : {-1.f, 1.f}) {
            const float x = centre.x + side * (size.x * 0.5f - track * 0.9f);
            list.AddTriangleFilled({x + side * a, centre.y}, {x - side * a * 0.6f, centre.y - a},
                                   {x - side * a * 0.6f, centre.y + a}, IM_COL32(255, 255, 255, 150));
        }
    } else {
        list.AddCircleFilled(centre, std::min(size.x, size.y) * 0.5f, IM_COL32(10, 20, 45, 110));
        list.AddCircle(centre, std::min(size.x, size.y) * 0.5f, IM_COL32(255, 255, 255, 120), 0,
                       2.f * scale_);
    }
    // How far the knob's centre travels at full deflection: 75 across and 25 up or down in a 200
    // by 100 box. The floor of 1 matters only for tiny boxes.
    const float reachX = std::max(size.x * 0.5f - knob * 0.5f, 1.f);
    const float reachY = std::max(size.y * 0.5f - knob * 0.5f, 1.f);
    // Screen y grows downwards, so the vertical value is subtracted to make a positive one move
    // the knob up.
    const ImVec2 at{centre.x + stick.horizontal() * reachX, centre.y - stick.vertical() * reachY};
    const float radius = knob * (entry.held ? 0.62f : 0.56f);
    // Painted from back to front: shadow, knob, highlight, rim. The shadow has to come first, or
    // it would darken the knob.
    list.AddCircleFilled({at.x, at.y + 3.f * scale_}, radius, IM_COL32(0, 0, 0, 70));
    list.AddCircleFilled(at, radius, entry.held ? IM_COL32(255, 214, 70, 255) : IM_COL32(255, 196, 40, 240));
    list.AddCircleFilled({at.x - radius * 0.25f, at.y - radius * 0.3f}, radius * 0.35f,
                         IM_COL32(255, 255, 255, 90));
    list.AddCircle(at, radius, IM_COL32(120, 70, 0, 255), 0, 2.5f * scale_);
}

}  // namespace dash
