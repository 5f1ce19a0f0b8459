#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "hosts/desktop/Gl.h"
#include "hosts/desktop/ShaderProgram.h"
#include "hosts/desktop/StreamedVertices.h"

namespace dash {

class World;

/// Draws what is seen in flat colour into the scene the scene renderer left: images that stand in the
/// world (health bars), unlit as on-screen images are, and confetti, whose paper should stay bright
/// whichever side it turns to the light. Depth-tested against the scene, so that a wall hides them.
class FlatRenderer {
public:
    /// Compiles the program and makes the vertex buffer; false and a message when the driver refuses.
    bool init(std::string& error);
    /// Draws with the frame's view and projection seen from `eye`; the caller has bound the framebuffer.
    void draw(World& world, const glm::mat4& viewProjection, const glm::vec3& eye);

private:
    void collect(World& world, const glm::vec3& eye);
    void addQuad(const glm::mat4& toWorld, float left, float right, float bottom, float top,
                 const float* rgba);

    ShaderProgram flat_;
    StreamedVertices corners_;
    std::vector<float> vertices_;  // position and colour, 7 floats a corner, 6 corners a quad
};

}  // namespace dash
