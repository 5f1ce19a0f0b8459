/*
 * Turns the fillOrigin word of a world image into an edge. onAttached logs an unknown word, while
 * origin parses the text again at each call, so a later change to fillOrigin takes effect without
 * being logged.
 */
#include "engine/ui/WorldImage.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

// The match is exact and case-sensitive, so "Left" fails; on failure origin keeps the value the
// caller gave it.
bool parseFillOrigin(std::string_view text, FillOrigin& origin) {
    static constexpr std::pair<std::string_view, FillOrigin> kWords[] = {{"left", FillOrigin::Left},
                                                                         {"right", FillOrigin::Right},
                                                                         {"bottom", FillOrigin::Bottom},
                                                                         {"top", FillOrigin::Top}};
    for (const auto& [word, value] : kWords) {
        if (word != text) continue;
        origin = value;
        return true;
    }
    return false;
}

FillOrigin WorldImage::origin() const {
    FillOrigin parsed = FillOrigin::Left;
    // The result can be ignored because an unknown word leaves parsed at Left.
    parseFillOrigin(fillOrigin, parsed);
    return parsed;
}

void WorldImage::onAttached() {
    FillOrigin parsed = FillOrigin::Left;
    if (!parseFillOrigin(fillOrigin, parsed))
        world().log("world image of " + object().name() + ": fillOrigin \"" + fillOrigin +
                    "\" is not left, right, bottom or top; it fills from the left");
}

}  // namespace dash
