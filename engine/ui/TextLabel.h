#pragma once

#include <string>

#include "engine/core/Colour.h"
#include "engine/ui/Widget.h"

namespace dash {

/// A line of on-screen text.
class TextLabel : public Widget {
    DASH_COMPONENT(TextLabel, Widget)

    Colour colour = Colour::white();
    float fontSize = 32.f;

    static void describe(Fields<TextLabel>& f) {
        f("text", &TextLabel::text_)("colour", &TextLabel::colour)("fontSize", &TextLabel::fontSize);
        describePlacement(f);
    }

    const std::string& text() const { return text_; }
    /// Changes the text; a change shows in the trace.
    void setText(std::string text);

private:
    std::string text_;
};

}  // namespace dash
