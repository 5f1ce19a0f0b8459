#include "engine/ui/StandInShape.h"

#include "engine/core/NamedValues.h"

namespace dash {

namespace {

// The names follow the enum's order, and Coin must stay its last value because the table's size is
// taken from it.
constexpr NamedValues<StandInShape, static_cast<std::size_t>(StandInShape::Coin) + 1> kShapes{
    {"card", "frame", "shield", "arrow", "coin"}};

}  // namespace

std::optional<StandInShape> standInShapeNamed(std::string_view name) {
    return kShapes.find(name);
}

std::string standInShapeNames() {
    return kShapes.list();
}

}  // namespace dash
