#include "engine/core/NumberText.h"

#include <array>
#include <charconv>

namespace dash {

namespace {
template <class T>
std::string shortest(T value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc{}) return "nan";
    return std::string(buffer.data(), end);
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
