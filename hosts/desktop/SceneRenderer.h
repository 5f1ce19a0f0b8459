#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Colour.h"
#include "engine/look/MeshRenderer.h"
#include "hosts/desktop/GpuMesh.h"
#include "hosts/desktop/ShaderProgram.h"

namespace dash {

class World;
class PictureCache;

/// Draws the world's mesh renderers from its first live camera, lit by its first live light, with a
/// soft blob shadow under each small object.
class SceneRenderer {
public:
    explicit SceneRenderer(PictureCache& pictures) : pictures_(pictures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders and uploads the primitives; false and a message when the driver refuses.
    bool init(std::string& error);
    /// Draws into the bound framebuffer of `width` x `height` pixels; `shake` moves the view (vibration).
    void draw(World& world, int width, int height, const glm::vec3& shake);
    /// How many meshes and shadows the last frame drew.
    int drawnMeshes() const { return drawnMeshes_; }
    int drawnShadows() const { return drawnShadows_; }

private:
    struct Item {
        const MeshRenderer* renderer = nullptr;
        Mesh shape = Mesh::Box;
        glm::mat4 model{1.f};
        Colour colour;
        unsigned texture = 0;
        glm::vec3 centre{0.f};
        glm::vec3 extent{0.f};
        float capsuleRatio = 2.f;
    };

    void collect(World& world);
    void drawItems(const std::vector<const Item*>& items, const glm::mat4& viewProjection);
    void drawShadows(const glm::mat4& viewProjection, const glm::vec3& lightRays);
    const GpuMesh& meshFor(const Item& item);

    PictureCache& pictures_;
    ShaderProgram lit_;
    ShaderProgram shadow_;
    ShaderProgram sky_;
    GLuint skyArray_ = 0;
    std::map<Mesh, GpuMesh> meshes_;
    std::map<int, GpuMesh> capsules_;
    GLint modelAt_ = -1, normalAt_ = -1, colourAt_ = -1, hasPictureAt_ = -1, curvedAt_ = -1;
    GLuint shadowArray_ = 0;
    GLuint shadowBuffer_ = 0;
    std::vector<Item> items_;
    std::vector<float> shadowVertices_;
    int drawnMeshes_ = 0;
    int drawnShadows_ = 0;
};

}  // namespace dash
