#pragma once

#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "hosts/desktop/Gl.h"
#include "hosts/desktop/ShaderProgram.h"

namespace dash {

class World;

/// Draws the images that stand in the world (health bars) into the scene the scene renderer left: flat,
/// unlit colour as on-screen images are, depth-tested against the scene so that a wall hides a bar.
class WorldImageRenderer {
public:
    WorldImageRenderer() = default;
    ~WorldImageRenderer();
    WorldImageRenderer(const WorldImageRenderer&) = delete;
    WorldImageRenderer& operator=(const WorldImageRenderer&) = delete;

    /// Compiles the program and makes the vertex buffer; false and a message when the driver refuses.
    bool init(std::string& error);
    /// Draws with the frame's view and projection; the caller has bound the framebuffer.
    void draw(World& world, const glm::mat4& viewProjection);
    int drawnImages() const { return drawnImages_; }

private:
    void collect(World& world);
    void addQuad(const glm::mat4& toWorld, float left, float right, float bottom, float top,
                 const float* rgba);

    ShaderProgram flat_;
    GLuint array_ = 0;
    GLuint buffer_ = 0;
    std::vector<float> vertices_;  // position and colour, 7 floats a corner, 6 corners a quad
    int drawnImages_ = 0;
};

}  // namespace dash
