/*
 * Turns numbers into text that does not depend on the locale, through one template behind the
 * overloads.
 */
#include "engine/core/NumberText.h"

#include <array>
#include <charconv>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
// emscripten's libc++ 14 has no floating-point to_chars; fmt writes the same shortest round trip.
#include <fmt/format.h>
#endif

namespace dash {

namespace {
template <class T>
std::string shortest(T value) {
#if defined(__EMSCRIPTEN__)
    // The else takes the block after the #endif, so integers go through to_chars on this platform
    // as well.
    if constexpr (std::is_floating_point_v<T>) {
        return fmt::format("{}", value);
    } else
#endif
    {
        std::array<char, 64> buffer{};
        auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        // Not the path of a NaN value, which to_chars writes without error. The buffer has room to
        // spare: a long long needs at most 20 characters.
        if (error != std::errc{}) return "nan";
        return std::string(buffer.data(), end);
    }
}
}  // namespace

std::string numberText(float value) {
    return shortest(value);
}
std::string numberText(double value) {
    return shortest(value);
}
std::string numberText(long long value) {
    return shortest(value);
}

}  // namespace dash
