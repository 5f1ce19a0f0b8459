#include "engine/ui/TextLabel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void TextLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (attached() && object().inWorld())
        world().emit("ui.text", {{"object", object().name()}, {"text", text_}});
}

}  // namespace dash
