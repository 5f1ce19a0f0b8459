#pragma once

#include <optional>
#include <string_view>

namespace dash {

/// A colour with straight alpha, each channel 0..1.
struct Colour {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Colour green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Colour black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Colour white() { return {1.f, 1.f, 1.f, 1.f}; }
    /// Parses "#RRGGBB" (alpha 1); anything else is no colour.
    static std::optional<Colour> parse(std::string_view text);

    friend bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace dash
