#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/look/Look.h"
#include "hosts/desktop/BurstPieces.h"
#include "hosts/desktop/DisplayedPlacement.h"
#include "hosts/desktop/FlatRenderer.h"
#include "hosts/desktop/GpuMesh.h"
#include "hosts/desktop/ShaderProgram.h"
#include "hosts/desktop/SkyCover.h"
#include "hosts/desktop/StreamedVertices.h"

namespace dash {

class World;
class PictureCache;
class TrackPaint;

/// Draws the world's mesh renderers from its main camera, lit by its first live light, with a
/// soft blob shadow under each small object, the bursts of LookEffects, and what Motion moves as moved.
/// Only what the camera can see is drawn, near things first: a software rasterizer pays for every
/// pixel it touches.
class SceneRenderer {
public:
    explicit SceneRenderer(PictureCache& pictures) : pictures_(pictures) {}
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders and uploads the primitives; false and a message when the driver refuses.
    bool init(std::string& error);
    /// Draws into the bound framebuffer of `width` x `height` pixels; `shake` moves the view (vibration).
    void draw(World& world, int width, int height, const glm::vec3& shake);

private:
    struct Item {
        const Look* renderer = nullptr;
        Mesh shape = Mesh::Box;
        glm::mat4 model{1.f};
        Colour colour;
        unsigned texture = 0;
        glm::vec3 centre{0.f};
        glm::vec3 extent{0.f};
        float capsuleRatio = 2.f;
        // Corners around a round shape, for its size on the screen (0: not round).
        int segments = kMostSegments;
        glm::vec2 tiles{1.f};
        const TrackPaint* paint = nullptr;
        // Distance from the eye to the nearest point of the object's box: the order opaque things go in.
        float nearest = 0.f;
    };

    // The lit program and where its per-object values go.
    struct Lit {
        ShaderProgram program;
        GLint model = -1, normal = -1, colour = -1, curved = -1, tiles = -1;
    };
    // A track's painted lines, uploaded once for the paint and face size they were built for.
    struct PaintedLines {
        std::array<float, 10> key{};
        GpuMesh dashes;
        GpuMesh stripes;
    };
    // What every object of a frame is lit and seen with.
    struct Frame {
        glm::mat4 viewProjection{1.f};
        glm::vec3 eye{0.f}, forward{0.f, 0.f, 1.f}, toLight{0.f, 1.f, 0.f}, lightColour{1.f};
        glm::vec3 sky{1.f}, horizon{1.f};
        // The six planes that bound what the camera sees (inside: dot(plane, point) >= 0).
        glm::vec4 planes[6];
        // Which half of the depth range this frame draws in: [0, 0.5] near to far, or [1, 0.5].
        bool nearLow = true;
        // The sign of a depth offset that brings a surface towards the eye.
        float towardsEye() const { return nearLow ? -1.f : 1.f; }
    };

    bool buildLit(Lit& lit, const char* name, const std::string& define, std::string& error);
    void collect(World& world);
    void collectBursts(World& world);
    static bool visible(const Frame& frame, const Item& item);
    static int detailFor(Mesh shape, float radiusPixels);
    void useLit(Lit& lit, const Frame& frame);
    void drawItems(const std::vector<const Item*>& items, const Frame& frame);
    void drawPaint(const Lit& lit, const Item& item, const Frame& frame, glm::vec2 faceSize);
    const PaintedLines& paintedLines(const TrackPaint& paint, glm::vec2 faceSize);
    static std::vector<CoveringFace> coveringFaces(const std::vector<const Item*>& opaque,
                                                   const Frame& frame);
    void drawSky(const Frame& frame, bool plain, const std::vector<CoveringFace>& covering, glm::ivec2 size);
    void drawShadows(const Frame& frame, const glm::vec3& lightRays);
    const GpuMesh& meshFor(const Item& item);

    PictureCache& pictures_;
    DisplayedPlacement placement_;
    std::vector<LookEffects::Burst> bursts_;
    std::vector<BurstPiece> pieces_;
    FlatRenderer flat_;
    Lit plain_;
    Lit pictured_;
    ShaderProgram shadow_;
    ShaderProgram sky_;
    StreamedVertices skyCorners_;
    // Primitives by shape, capsule proportion (ten times height over width; 0 for the others) and corners.
    using MeshKey = std::tuple<Mesh, int, int>;
    std::map<MeshKey, GpuMesh> meshes_;
    std::vector<PaintedLines> paintedLines_;
    StreamedVertices shadowCorners_;  // position, then the corner and strength of its blob
    std::vector<Item> items_;
    std::vector<float> shadowVertices_;
    // The depth buffer as the last frame left it: which half it drew in, and whether it can be trusted.
    bool lastNearLow_ = false;
    bool depthKept_ = false;
    int keptWidth_ = 0, keptHeight_ = 0;
};

}  // namespace dash
