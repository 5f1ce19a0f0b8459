#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dash {

/// What a host draws for a picture that has no file (or whose file cannot be read), in the picture's
/// colour; the asset manifest gives each picture its shape.
enum class StandInShape {
    /// A rounded card.
    Card,
    /// An outline.
    Frame,
    /// A shield with a shine.
    Shield,
    /// A fat arrowhead pointing the picture's way.
    Arrow,
    /// A gold coin seen face on.
    Coin
};

/// The shape of that manifest name ("card", "frame", "shield", "arrow", "coin"), or nothing.
std::optional<StandInShape> standInShapeNamed(std::string_view name);

/// Every shape's manifest name, for messages.
std::string standInShapeNames();

}  // namespace dash
