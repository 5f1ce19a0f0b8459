/*
 * Turns the world's live widgets into a flat list of screen boxes and finds the one a finger lands
 * on. layOutHud walks the object tree and places each widget with placeOnScreen, which scales by
 * hudScale. touchedAt reads that list backwards, so the order of the walk decides touches as well
 * as drawing. The entries hold plain widget pointers and must not outlive the widgets.
 */
#include "engine/ui/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldImage.h"

namespace dash {

float hudScale(glm::vec2 screen) {
    // The smaller ratio wins: a 900 x 1200 screen gives min(2, 1.5) = 1.5.
    return std::min(screen.x / kHudReferenceWidth, screen.y / kHudReferenceHeight);
}

ScreenBox placeOnScreen(const Widget& widget, glm::vec2 screen) {
    const float scale = hudScale(screen);
    // Only the offset is scaled: at 900 x 1200, anchor 1 with offset -100 puts the centre at x =
    // 900 - 150 = 750.
    const glm::vec2 centre{widget.anchor.x * screen.x + widget.offset.x * scale,
                           widget.anchor.y * screen.y + widget.offset.y * scale};
    // A negative size would swap min and max, and the box would then contain no point.
    const glm::vec2 half{std::abs(widget.size.x) * scale * 0.5f, std::abs(widget.size.y) * scale * 0.5f};
    return {centre - half, centre + half};
}

std::vector<PlacedWidget> layOutHud(World& world, glm::vec2 screen) {
    std::vector<PlacedWidget> placed;
    std::vector<const TextLabel*> captions;
    // Depth first from each root, children in order: what comes later is drawn on top.
    auto visit = [&](auto& self, Object& object) -> void {
        // Returning here skips the children too, so an inactive parent hides its whole subtree.
        if (!object.activeSelf() || !object.alive()) return;
        for (const auto& component : object.components()) {
            auto* widget = dynamic_cast<Widget*>(component.get());
            if (widget == nullptr || !widget->enabled()) continue;
            if (dynamic_cast<WorldImage*>(widget)) continue;
            PlacedWidget entry{PlacedWidget::Kind::Label, widget, placeOnScreen(*widget, screen), false};
            if (auto* button = dynamic_cast<Button*>(widget)) {
                entry.kind = PlacedWidget::Kind::Button;
                entry.catchesTouches = true;
                if (const TextLabel* caption = button->caption()) captions.push_back(caption);
            } else if (auto* image = dynamic_cast<Image*>(widget)) {
                entry.kind = PlacedWidget::Kind::Image;
                entry.catchesTouches = image->catchesClicks;
            } else if (dynamic_cast<Joystick*>(widget)) {
                entry.kind = PlacedWidget::Kind::Joystick;
                entry.catchesTouches = true;
            } else if (!dynamic_cast<TextLabel*>(widget)) {
                continue;
            }
            placed.push_back(entry);
        }
        for (Object* child : object.children())
            self(self, *child);
    };
    for (Object* object : world.objects())
        if (object->parent() == nullptr) visit(visit, *object);
    // A button's label field may name a label the walk met before the button, so captions can be
    // dropped only once the walk is over.
    std::erase_if(placed, [&](const PlacedWidget& entry) {
        return entry.kind == PlacedWidget::Kind::Label &&
               std::find(captions.begin(), captions.end(), entry.widget) != captions.end();
    });
    return placed;
}

const PlacedWidget* touchedAt(const std::vector<PlacedWidget>& hud, glm::vec2 point) {
    // The result points into hud and is good only while that vector is unchanged.
    for (auto entry = hud.rbegin(); entry != hud.rend(); ++entry)
        if (entry->catchesTouches && entry->box.contains(point)) return &*entry;
    return nullptr;
}

}  // namespace dash
