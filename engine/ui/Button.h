#pragma once

#include <vector>

#include "engine/core/ClickBinding.h"
#include "engine/core/Colour.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// A clickable control; its caption is a text label on a child object.
class Button : public Widget {
    DASH_COMPONENT(Button, Widget)

    Ref<TextLabel> label;
    std::vector<ClickBinding> onClick;
    Colour colour{0.16f, 0.55f, 0.95f, 1.f};
    bool interactable = true;

    static void describe(Fields<Button>& f) {
        f("label", &Button::label)("onClick", &Button::onClick)("colour", &Button::colour)(
            "interactable", &Button::interactable);
        describePlacement(f);
    }

    /// What a click does: every binding in order, if the button is live and interactable.
    /// Returns false when the click was refused.
    bool click();
};

}  // namespace dash
