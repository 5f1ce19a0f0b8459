#pragma once

#include <string>

#include "engine/core/Colour.h"
#include "engine/look/Library.h"

namespace dash {

/// How a surface looks: a colour, optionally a picture drawn over it.
struct Material {
    std::string name;
    Colour colour = Colour::white();
    /// A picture by asset name; empty for a plain colour.
    std::string picture;

    friend bool operator==(const Material&, const Material&) = default;
};

/// Every material a game's content declares, by name.
using MaterialLibrary = Library<Material>;

}  // namespace dash
