#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Colour.h"
#include "engine/core/Registration.h"

namespace dash {

/// The primitive shapes a renderer can draw, each fitting a unit cube centred on the object.
enum class Mesh { Box, Sphere, Cylinder, Capsule, Plane };

/// Parses "box", "sphere", "cylinder", "capsule" or "plane".
bool parseMesh(std::string_view text, Mesh& mesh);

/// Draws a primitive mesh with a material; switched off, it is not drawn.
class Look : public Component {
    DASH_COMPONENT(Look, Component)

    /// "box", "sphere", "cylinder", "capsule" or "plane".
    std::string mesh = "box";
    /// A material by name (see MaterialLibrary); unknown names draw in `colour`.
    std::string material;
    /// Used when the material is not found.
    Colour colour = Colour::white();
    /// How many times the material's picture repeats across each face (x: across, y: along).
    glm::vec3 pictureTiles{1.f, 1.f, 0.f};
    /// Opacity while a collider on the object lets bodies through (a trigger): 1 looks the same either way.
    float passableOpacity = 1.f;

    static void describe(Fields<Look>& f) {
        f("mesh", &Look::mesh)("material", &Look::material)("colour", &Look::colour)(
            "pictureTiles", &Look::pictureTiles)("passableOpacity", &Look::passableOpacity);
    }

    Mesh shape() const;
    /// Half the extent of the mesh in the object's own axes, before the object's scale.
    glm::vec3 halfExtents() const;

    /// For a moment (a hit) the look is shown mixed with `tint` (its alpha: how much): fully from game time
    /// `from`, then fading out, gone `seconds` later. Only seen: the game never reads it, and a reload ends
    /// it.
    void flash(const Colour& tint, double from, float seconds);
    /// `base` (the colour the look is drawn in) as shown at game time `now`.
    Colour shown(const Colour& base, double now) const {
        return now < flashFrom_ || now >= flashEnd_ ? base : flashed(base, now);
    }

private:
    Colour flashed(const Colour& base, double now) const;

    Colour flashColour_;
    double flashFrom_ = 0, flashEnd_ = 0;
};

/// A directional light; the host lights the scene with the first live one.
class Light : public Component {
    DASH_COMPONENT(Light, Component)

    Colour colour = Colour::white();
    float intensity = 1.f;

    static void describe(Fields<Light>& f) { f("colour", &Light::colour)("intensity", &Light::intensity); }
};

}  // namespace dash
