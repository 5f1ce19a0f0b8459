#include "engine/look/Look.h"

#include <algorithm>

namespace dash {

bool parseMesh(std::string_view text, Mesh& mesh) {
    struct Name {
        std::string_view text;
        Mesh mesh;
    };
    static constexpr Name kNames[] = {{"box", Mesh::Box},
                                      {"sphere", Mesh::Sphere},
                                      {"cylinder", Mesh::Cylinder},
                                      {"capsule", Mesh::Capsule},
                                      {"plane", Mesh::Plane}};
    for (const Name& name : kNames)
        if (name.text == text) {
            mesh = name.mesh;
            return true;
        }
    return false;
}

Mesh Look::shape() const {
    Mesh parsed = Mesh::Box;
    parseMesh(mesh, parsed);
    return parsed;
}

glm::vec3 Look::halfExtents() const {
    // A plane is a flat unit square in x and z.
    return shape() == Mesh::Plane ? glm::vec3(0.5f, 0.f, 0.5f) : glm::vec3(0.5f);
}

void Look::flash(const Colour& tint, double from, float seconds) {
    flashColour_ = tint;
    flashFrom_ = from;
    flashEnd_ = from + static_cast<double>(std::max(seconds, 0.f));
}

Colour Look::flashed(const Colour& base, double now) const {
    // Held at full for the first part, so that even a few slow frames catch it, then let go.
    const float age = static_cast<float>((now - flashFrom_) / (flashEnd_ - flashFrom_));
    const float amount = flashColour_.a * std::clamp((1.f - age) / 0.6f, 0.f, 1.f);
    return {base.r + (flashColour_.r - base.r) * amount, base.g + (flashColour_.g - base.g) * amount,
            base.b + (flashColour_.b - base.b) * amount, base.a};
}

}  // namespace dash
