#include "hosts/desktop/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldImage.h"
#include "hosts/desktop/PictureCache.h"
#include "hosts/desktop/StandInPicture.h"

namespace dash {

namespace {

ImU32 toImGui(const Colour& c, float alphaFactor = 1.f) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaFactor, 0.f, 1.f)});
}

ImU32 towardsWhite(ImU32 colour, float amount) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x += (1.f - c.x) * amount;
    c.y += (1.f - c.y) * amount;
    c.z += (1.f - c.z) * amount;
    return ImGui::ColorConvertFloat4ToU32(c);
}

bool live(const Component& component) {
    return component.enabled() && component.attached() && component.object().activeInHierarchy();
}

// A button's caption: its label field, else the first label on it or under it.
const TextLabel* captionOf(const Button& button) {
    if (const TextLabel* label = button.label.get()) return label;
    return button.object().getInChildren<TextLabel>();
}

}  // namespace

void UiPainter::place(const Widget& widget, ImVec2 screen, ImVec2& min, ImVec2& max) {
    // Offsets and sizes are reference pixels; the anchor follows the real window, so a wider window
    // spreads the corners apart instead of stretching the buttons.
    const float scale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    const ImVec2 centre{widget.anchor.x * screen.x + widget.offset.x * scale,
                        widget.anchor.y * screen.y + widget.offset.y * scale};
    const ImVec2 half{std::abs(widget.size.x) * scale * 0.5f, std::abs(widget.size.y) * scale * 0.5f};
    min = {centre.x - half.x, centre.y - half.y};
    max = {centre.x + half.x, centre.y + half.y};
}

void UiPainter::collect(World& world, ImVec2 screen) {
    entries_.clear();
    std::vector<const TextLabel*> captions;
    // Depth first from each root, children in order: what comes later is drawn on top.
    auto visit = [&](auto& self, Object& object) -> void {
        if (!object.activeSelf() || !object.alive()) return;
        for (const auto& component : object.components()) {
            auto* widget = dynamic_cast<Widget*>(component.get());
            if (widget == nullptr || !widget->enabled()) continue;
            if (dynamic_cast<WorldImage*>(widget)) continue;  // drawn in the scene, not on the screen
            Entry entry{Kind::Label, widget, {}, {}};
            if (auto* button = dynamic_cast<Button*>(widget)) {
                entry.kind = Kind::Button;
                if (const TextLabel* caption = captionOf(*button)) captions.push_back(caption);
            } else if (dynamic_cast<Image*>(widget)) {
                entry.kind = Kind::Image;
            } else if (dynamic_cast<Joystick*>(widget)) {
                entry.kind = Kind::Joystick;
            } else if (!dynamic_cast<TextLabel*>(widget)) {
                continue;
            }
            place(*widget, screen, entry.min, entry.max);
            entries_.push_back(entry);
        }
        for (Object* child : object.children())
            self(self, *child);
    };
    for (Object* object : world.objects())
        if (object->parent() == nullptr) visit(visit, *object);
    // Captions are drawn on their buttons.
    std::erase_if(entries_, [&](const Entry& entry) {
        return entry.kind == Kind::Label &&
               std::find(captions.begin(), captions.end(), entry.widget) != captions.end();
    });
}

void UiPainter::draw(World& world, bool takesInput) {
    const ImGuiIO& io = ImGui::GetIO();
    screen_ = io.DisplaySize;
    scale_ = std::min(screen_.x / kReferenceWidth, screen_.y / kReferenceHeight);
    collect(world, screen_);

    ImGui::SetNextWindowPos({0.f, 0.f});
    ImGui::SetNextWindowSize(screen_);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.f, 0.f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("##hud", nullptr, kFlags);
    // The topmost control gets the mouse: ImGui gives it to the first item that claims it, so the
    // controls are submitted from the top of the drawing down.
    // Pictures take the mouse too, so that a panel shields the buttons under it; a mark laid over a
    // control (a shop lock) lets it through.
    const auto catchesClicks = [](const Entry& entry) {
        if (entry.kind == Kind::Image) return static_cast<const Image&>(*entry.widget).catchesClicks;
        return entry.kind != Kind::Label;
    };
    if (takesInput)
        for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
            if (catchesClicks(*entry)) interact(world, *entry);

    ImDrawList& list = *ImGui::GetWindowDrawList();
    for (const Entry& entry : entries_) {
        switch (entry.kind) {
            case Kind::Label:
                drawLabel(list, static_cast<const TextLabel&>(*entry.widget), entry.min, entry.max, 0.f);
                break;
            case Kind::Button:
                drawButton(list, entry);
                break;
            case Kind::Image:
                drawImage(list, entry);
                break;
            case Kind::Joystick:
                drawJoystick(list, entry);
                break;
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void UiPainter::interact(World& world, Entry& entry) {
    const ImVec2 size{std::max(entry.max.x - entry.min.x, 1.f), std::max(entry.max.y - entry.min.y, 1.f)};
    ImGui::SetCursorScreenPos(entry.min);
    ImGui::PushID(entry.widget);
    const bool released = ImGui::InvisibleButton("##control", size);
    entry.hovered = ImGui::IsItemHovered();
    entry.held = ImGui::IsItemActive();
    const bool pressed = ImGui::IsItemActivated();
    const bool letGo = ImGui::IsItemDeactivated();
    ImGui::PopID();

    if (entry.kind == Kind::Image) return;
    if (entry.kind == Kind::Button) {
        auto& button = static_cast<Button&>(*entry.widget);
        if (!button.interactable) entry.hovered = entry.held = false;
        // Clicks join the world's next frame like every other input, and the handle survives a
        // binding that destroys the button.
        if (button.repeatSeconds > 0.f) {
            // A repeating control (the arena's fire button) fires while the finger stays on it. Only
            // the finger's own changes count, so a scripted hold is not let go by an idle mouse.
            if ((pressed && button.interactable) || letGo) {
                const bool held = pressed && !letGo;
                world.post([handle = Ref<Button>(button), held] {
                    if (Button* target = handle.get()) target->setHeld(held);
                });
                if (note_) note_(held ? "press" : "lift", {button.object().name()});
            }
            return;
        }
        if (released && button.interactable) {
            world.post([handle = Ref<Button>(button)] {
                if (Button* target = handle.get()) target->click();
            });
            if (note_) note_("tap", {button.object().name()});
        }
        return;
    }
    auto& stick = static_cast<Joystick&>(*entry.widget);
    // The stick moves at the input step of the next frame, with every other input.
    auto deflect = [this, &world, handle = Ref<Joystick>(stick)](float x, float y) {
        world.post([handle, x, y] {
            if (Joystick* target = handle.get()) target->setDeflection(x, target->horizontalOnly ? 0.f : y);
        });
        if (note_ && handle.get())
            note_("stick", {numberText(x), numberText(y), handle.get()->object().name()});
    };
    if (entry.held) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const ImVec2 centre{(entry.min.x + entry.max.x) * 0.5f, (entry.min.y + entry.max.y) * 0.5f};
        const float knob = std::min(size.x, size.y) * 0.5f;
        const float reachX = std::max(size.x * 0.5f - knob * 0.5f, 1.f);
        const float reachY = std::max(size.y * 0.5f - knob * 0.5f, 1.f);
        deflect((mouse.x - centre.x) / reachX, (centre.y - mouse.y) / reachY);
    } else if (letGo) {
        // Let go, the stick springs back to the middle.
        deflect(0.f, 0.f);
    }
}

void UiPainter::drawLabel(ImDrawList& list, const TextLabel& label, ImVec2 min, ImVec2 max,
                          float fitWidth) const {
    if (label.text().empty()) return;
    TextStyle style;
    style.pixels = std::max(label.fontSize, 4.f) * scale_;
    style.colour = toImGui(label.colour);
    ImVec2 size = measureText(fonts_, label.text(), style);
    if (fitWidth > 0.f && size.x > fitWidth) {
        style.pixels *= fitWidth / size.x;
        size = measureText(fonts_, label.text(), style);
    }
    ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    // A label that outgrows its place still stays on the screen.
    const float margin = 6.f * scale_;
    const float halfWidth = size.x * 0.5f;
    if (size.x + 2.f * margin < screen_.x)
        centre.x = std::clamp(centre.x, margin + halfWidth, screen_.x - margin - halfWidth);
    drawText(list, fonts_, label.text(), centre, style);
}

void UiPainter::drawButton(ImDrawList& list, const Entry& entry) const {
    const auto& button = static_cast<const Button&>(*entry.widget);
    const float height = entry.max.y - entry.min.y;
    const float rounding = std::min(height * 0.32f, 20.f * scale_);
    const float sink = entry.held ? 3.f * scale_ : 0.f;
    const ImVec2 min{entry.min.x, entry.min.y + sink};
    const ImVec2 max{entry.max.x, entry.max.y + sink};
    ImU32 body = toImGui(button.colour, button.interactable ? 1.f : 0.55f);
    if (!button.interactable) body = shade(body, 0.6f);
    if (entry.hovered) body = towardsWhite(body, 0.12f);
    if (entry.held) body = shade(body, 0.85f);
    const float alpha = std::clamp(button.colour.a, 0.f, 1.f);
    const float depth = 5.f * scale_ - sink;
    if (alpha > 0.05f) {
        // Every layer costs its whole area in pixels, and buttons are the largest things on the screen:
        // the side, the lit upper face and the face below it are laid side by side, not stacked.
        // The side shows below the face: it stands up from the screen (and sinks when pressed).
        const float split = std::clamp(min.y + height * 0.45f, min.y + rounding, max.y - rounding);
        if (depth > 0.f)
            list.AddRectFilled({min.x, max.y - rounding}, {max.x, max.y + depth}, shade(body, 0.55f),
                               rounding, ImDrawFlags_RoundCornersBottom);
        list.AddRectFilled(min, {max.x, split}, towardsWhite(body, 0.15f), rounding,
                           ImDrawFlags_RoundCornersTop);
        list.AddRectFilled({min.x, split}, max, body, rounding, ImDrawFlags_RoundCornersBottom);
        list.AddRect(min, max, IM_COL32(255, 255, 255, static_cast<int>(70.f * alpha)), rounding, 0,
                     1.5f * scale_);
    }
    const TextLabel* caption = captionOf(button);
    if (caption && live(*caption)) drawLabel(list, *caption, min, max, (max.x - min.x) * 0.88f);
}

void UiPainter::drawImage(ImDrawList& list, const Entry& entry) const {
    const auto& image = static_cast<const Image&>(*entry.widget);
    const float fill = image.fillAmount();
    if (fill <= 0.f || image.colour.a <= 0.f) return;
    // The fill uncovers the picture from its left edge.
    const ImVec2 max{entry.min.x + (entry.max.x - entry.min.x) * fill, entry.max.y};
    const ImU32 colour = toImGui(image.colour);
    const PictureCache::Picture& picture = pictures_.find(image.picture);
    if (picture.texture != 0) {
        const auto texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(picture.texture));
        list.AddImage(texture, entry.min, max, {0.f, 0.f}, {fill, 1.f}, colour);
        return;
    }
    drawStandInPicture(list, image.picture, entry.min, entry.max, colour, fill, scale_);
}

void UiPainter::drawJoystick(ImDrawList& list, const Entry& entry) const {
    const auto& stick = static_cast<const Joystick&>(*entry.widget);
    const ImVec2 size{entry.max.x - entry.min.x, entry.max.y - entry.min.y};
    const ImVec2 centre{(entry.min.x + entry.max.x) * 0.5f, (entry.min.y + entry.max.y) * 0.5f};
    const float knob = std::min(size.x, size.y) * 0.5f;
    const bool wide = size.x > size.y * 1.4f || stick.horizontalOnly;
    if (wide) {
        const float track = knob * 0.55f;
        list.AddRectFilled({entry.min.x, centre.y - track}, {entry.max.x, centre.y + track},
                           IM_COL32(10, 20, 45, 120), track);
        list.AddRect({entry.min.x, centre.y - track}, {entry.max.x, centre.y + track},
                     IM_COL32(255, 255, 255, 120), track, 0, 2.f * scale_);
        // Arrows at both ends say which way to drag.
        const float a = track * 0.55f;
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
    const float reachX = std::max(size.x * 0.5f - knob * 0.5f, 1.f);
    const float reachY = std::max(size.y * 0.5f - knob * 0.5f, 1.f);
    const ImVec2 at{centre.x + stick.horizontal() * reachX, centre.y - stick.vertical() * reachY};
    const float radius = knob * (entry.held ? 0.62f : 0.56f);
    list.AddCircleFilled({at.x, at.y + 3.f * scale_}, radius, IM_COL32(0, 0, 0, 70));
    list.AddCircleFilled(at, radius, entry.held ? IM_COL32(255, 214, 70, 255) : IM_COL32(255, 196, 40, 240));
    list.AddCircleFilled({at.x - radius * 0.25f, at.y - radius * 0.3f}, radius * 0.35f,
                         IM_COL32(255, 255, 255, 90));
    list.AddCircle(at, radius, IM_COL32(120, 70, 0, 255), 0, 2.5f * scale_);
}

}  // namespace dash
