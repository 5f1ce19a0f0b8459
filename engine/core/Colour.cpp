/*
 * Turns hex colour text into float channels, two digits for each.
 */
#include "engine/core/Colour.h"

#include <charconv>

namespace dash {

std::optional<Colour> Colour::parse(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + 2 * i;
        auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // The end check refuses a half-read pair: "1G" yields 1 but stops after one character.
        if (error != std::errc{} || end != first + 2) return std::nullopt;
        // "#FF8000" gives 1, 128/255 (about 0.502) and 0.
        channels[i] = static_cast<float>(value) / 255.f;
    }
    return Colour{channels[0], channels[1], channels[2], 1.f};
}

}  // namespace dash
