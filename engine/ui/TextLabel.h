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
    /// The label swells for a moment and settles back: a counter that just went up.
    void pulse();
    /// How much larger than its font the label is drawn now: 1, or up to 1 + kPulseGrowth just
    /// after a pulse, back to 1 over kPulseSeconds of real time.
    float drawnScale() const;

    static constexpr float kPulseGrowth = 0.35f;
    static constexpr float kPulseSeconds = 0.3f;

private:
    std::string text_;
    /// Real time of the last pulse; never pulsed when negative.
    double pulsedAt_ = -1.0;
};

}  // namespace dash
