#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Colour.h"

namespace dash {

/// How a surface looks: a colour, optionally a picture drawn over it.
struct Material {
    std::string name;
    Colour colour = Colour::white();
    /// A picture by asset name; empty for a plain colour.
    std::string picture;
};

/// Every material the game knows, by name (scenes and content fill it at start).
class MaterialLibrary {
public:
    static MaterialLibrary& instance();

    void add(Material material) { materials_[material.name] = std::move(material); }
    /// The material of that name, or nullptr.
    const Material* find(std::string_view name) const;
    const std::map<std::string, Material, std::less<>>& all() const { return materials_; }

private:
    std::map<std::string, Material, std::less<>> materials_;
};

}  // namespace dash
