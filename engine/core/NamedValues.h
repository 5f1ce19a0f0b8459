#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dash {

/// The values of an enum that content names in words: `names` holds each value's name in the enum's order.
template <class Enum, std::size_t N>
struct NamedValues {
    std::array<std::string_view, N> names;

    /// The value of that name, or nothing.
    std::optional<Enum> find(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == name) return static_cast<Enum>(i);
        return std::nullopt;
    }
    /// Every name, comma-separated, for a message that says what is allowed.
    std::string list() const {
        std::string all;
        for (std::string_view name : names)
            all += (all.empty() ? "" : ", ") + std::string(name);
        return all;
    }
};

}  // namespace dash
