#include "engine/look/Look.h"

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

}  // namespace dash
