/*
 * Sets a label's text, emitting an event only for a real change, and works out its swell from the
 * time of the last pulse.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void TextLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (attached() && object().inWorld())
        world().emit("ui.text", {{"object", object().name()}, {"text", text_}});
}

void TextLabel::pulse() {
    if (attached()) pulsedAt_ = world().unscaledTime();
}

float TextLabel::drawnScale() const {
    if (pulsedAt_ < 0.0 || !attached()) return 1.f;
    const auto since = static_cast<float>(world().unscaledTime() - pulsedAt_);
    // Halfway, at 0.15 s, this gives 1 + 0.35 * 0.5 = 1.175; the clamp holds it at 1 once the
    // pulse is over.
    return 1.f + kPulseGrowth * std::clamp(1.f - since / kPulseSeconds, 0.f, 1.f);
}

}  // namespace dash
