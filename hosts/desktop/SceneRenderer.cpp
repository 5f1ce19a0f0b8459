#include "hosts/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Camera.h"
#include "engine/look/LiveCameras.h"
#include "engine/look/LookEffects.h"
#include "engine/look/LookLibraries.h"
#include "engine/look/TrackPaint.h"
#include "engine/physics/BoxCollider.h"
#include "hosts/desktop/PictureCache.h"
#include "hosts/desktop/TrackPaintMesh.h"

namespace dash {

namespace {

constexpr float kNear = 0.3f;
// Distances at which the scene begins to fade into the sky and is gone in it.
constexpr float kFogStart = 45.f;
constexpr float kFogEnd = 140.f;
// Blob shadows: only objects this wide (world units) cast one, and only this high above what is below.
constexpr float kShadowMaxFootprint = 3.5f;
constexpr float kShadowMaxHeight = 5.f;
constexpr float kShadowStrength = 0.42f;
// What a pass-through obstacle looks like: mixed with this pale blue, breathing this many times a second.
constexpr Colour kGhost{0.35f, 0.9f, 1.f, 1.f};
constexpr float kGhostBreaths = 2.f;

// Lighting is worked out per corner: a software rasterizer (and a phone's GPU) pays for every pixel,
// and a directional light on flat faces gives the same colour across the face anyway. Round shapes
// have corners enough for their shine.
// Two programs from one source, plain and with a picture (PICTURED): each leaves the rasterizer only
// the values it needs to carry to each pixel.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform highp vec4 uColour;
uniform float uCurved;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFogRange;
uniform vec2 uTiles;
#ifdef PICTURED
out vec3 vLight;
out vec3 vShine;
out vec2 vUv;
#else
out vec3 vColour;
#endif
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float facing = dot(n, uToLight);
    // Wrapped light: shaded sides keep their colour, as a cartoon's do.
    float diffuse = clamp(facing * 0.8 + 0.2, 0.0, 1.0);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColour * diffuse;
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    vec3 halfway = normalize(uToLight + toEye);
    float specular = pow(max(dot(n, halfway), 0.0), 40.0) * 0.35 * step(0.0, facing);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.25;
    vec3 shine = uCurved * (uLightColour * specular + uSkyAmbient * rim);
#ifdef PICTURED
    vLight = light;
    vShine = shine;
    vUv = vec2(aUv.x, 1.0 - aUv.y) * uTiles;
#else
    vColour = uColour.rgb * light + shine;
#endif
    // Depth along the view is linear across a face, so it interpolates exactly even on the long track.
    vFog = (dot(world.xyz - uCameraPosition, uCameraForward) - uFogRange.x) / (uFogRange.y - uFogRange.x);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
precision mediump float;
#ifdef PICTURED
in vec3 vLight;
in vec3 vShine;
in vec2 vUv;
uniform sampler2D uPicture;
#else
in vec3 vColour;
#endif
in float vFog;
uniform highp vec4 uColour;
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
#ifdef PICTURED
    vec4 base = uColour * texture(uPicture, vUv);
    vec3 colour = base.rgb * vLight + vShine;
    float alpha = base.a;
#else
    vec3 colour = vColour;
    float alpha = uColour.a;
#endif
    float fog = clamp(vFog, 0.0, 1.0);
    fragColour = vec4(mix(colour, uFogColour, fog * fog), alpha);
}
)";

constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;
uniform mat4 uViewProjection;
out vec3 vShape;
void main() {
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// aShape: the corner (-1..1, -1..1) and the strength of this shadow.
constexpr const char* kShadowFragment = R"(
precision mediump float;
in vec3 vShape;
out vec4 fragColour;
void main() {
    float r = length(vShape.xy);
    fragColour = vec4(0.0, 0.0, 0.05, vShape.z * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

// The sky behind everything, drawn only where nothing else was (at the far plane): bands across the
// screen, each corner coloured by how high it looks, from a pale horizon that the fog fades into
// (and everything below it) to the camera's colour and deeper above.
constexpr int kSkyBands = 24;
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aScreen;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizon;
uniform vec3 uSky;
uniform vec3 uZenith;
out vec3 vColour;
void main() {
    vec4 far = uInverseViewProjection * vec4(aScreen, 1.0, 1.0);
    float up = normalize(far.xyz / far.w - uCameraPosition).y;
    vColour = mix(mix(uHorizon, uSky, smoothstep(0.0, 0.25, up)), uZenith, smoothstep(0.25, 0.9, up));
    gl_Position = vec4(aScreen, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
precision mediump float;
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

void setVec3(GLint at, const glm::vec3& v) {
    glUniform3f(at, v.x, v.y, v.z);
}

glm::vec3 rgb(const Colour& c) {
    return {c.r, c.g, c.b};
}

template <class T>
const T* firstLive(World& world) {
    for (Object* object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (const T* found = object->get<T>(); found && found->enabled()) return found;
    }
    return nullptr;
}

}  // namespace

bool SceneRenderer::buildLit(Lit& lit, const char* name, const std::string& define, std::string& error) {
    if (!lit.program.build(name, define + kLitVertex, define + kLitFragment, error)) return false;
    lit.model = lit.program.uniform("uModel");
    lit.normal = lit.program.uniform("uNormalMatrix");
    lit.colour = lit.program.uniform("uColour");
    lit.curved = lit.program.uniform("uCurved");
    lit.tiles = lit.program.uniform("uTiles");
    return true;
}

bool SceneRenderer::init(std::string& error) {
    if (!buildLit(plain_, "lit", "", error) ||
        !buildLit(pictured_, "lit with picture", "#define PICTURED 1\n", error))
        return false;
    if (!shadow_.build("shadow", kShadowVertex, kShadowFragment, error)) return false;
    if (!sky_.build("sky", kSkyVertex, kSkyFragment, error)) return false;
    if (!flat_.init(error)) return false;
    skyCorners_.init({2});
    shadowCorners_.init({3, 3});
    return true;
}

void SceneRenderer::collect(World& world) {
    items_.clear();
    placement_.begin(world);
    const LookLibraries* looks = world.findService<LookLibraries>();
    for (Object* object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* renderer = dynamic_cast<const Look*>(component.get());
            if (renderer == nullptr || !renderer->enabled()) continue;
            Item item;
            item.renderer = renderer;
            item.shape = renderer->shape();
            item.model = placement_.of(*object);
            item.colour = renderer->colour;
            item.tiles = {renderer->pictureTiles.x, renderer->pictureTiles.y};
            if (const Material* material = looks ? looks->material(renderer->material) : nullptr) {
                item.colour = material->colour;
                if (!material->picture.empty()) item.texture = pictures_.find(material->picture).texture;
            }
            item.colour = renderer->shown(item.colour, world.time());
            if (renderer->passableOpacity < 1.f) {
                // Something the character may pass through shows it: a pale blue ghost of itself that
                // breathes in and out (in game time: a paused game holds it) for as long as it lasts.
                const BoxCollider* collider = object->get<BoxCollider>();
                if (collider && collider->enabled() && collider->isTrigger()) {
                    const float breath = 0.5f + 0.5f * std::sin(static_cast<float>(world.time()) *
                                                                kGhostBreaths * 2.f * glm::pi<float>());
                    const float opacity = std::clamp(renderer->passableOpacity * (0.9f + breath), 0.f, 1.f);
                    item.colour = {glm::mix(item.colour.r, kGhost.r, 0.75f),
                                   glm::mix(item.colour.g, kGhost.g, 0.75f),
                                   glm::mix(item.colour.b, kGhost.b, 0.75f), opacity};
                }
            }
            if (const TrackPaint* paint = object->get<TrackPaint>();
                paint && paint->enabled() && item.texture == 0)
                item.paint = paint;
            const glm::vec3 half = renderer->halfExtents();
            const glm::mat3 axes(item.model);
            item.centre = glm::vec3(item.model[3]);
            item.extent =
                glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
            const float width = std::max(glm::length(axes[0]), glm::length(axes[2]));
            item.capsuleRatio = width > 0.f ? glm::length(axes[1]) / width : 2.f;
            items_.push_back(item);
        }
    }
    collectBursts(world);
}

void SceneRenderer::collectBursts(World& world) {
    pieces_.clear();
    bursts_ = world.service<LookEffects>().live(world.time());
    for (LookEffects::Burst& burst : bursts_)
        if (burst.follow.alive()) burst.at = burst.follow.object().transform().position() + burst.offset;
    burstPieces(bursts_, world.time(), pieces_);
    for (const BurstPiece& piece : pieces_) {
        Item item;
        item.shape = piece.shape;
        item.model = piece.model;
        item.colour = piece.colour;
        item.centre = glm::vec3(piece.model[3]);
        const glm::mat3 axes(piece.model);
        item.extent = (glm::abs(axes[0]) + glm::abs(axes[1]) + glm::abs(axes[2])) * 0.5f;
        item.capsuleRatio = 1.f;
        items_.push_back(item);
    }
}

int SceneRenderer::detailFor(Mesh shape, float radiusPixels) {
    if (shape == Mesh::Box || shape == Mesh::Plane) return 0;
    // A corner every five to ten pixels of outline: round to the eye, and no more corners than that.
    if (radiusPixels > 48.f) return kMostSegments;
    if (radiusPixels > 14.f) return kMostSegments / 2;
    return kMostSegments / 4;
}

bool SceneRenderer::visible(const Frame& frame, const Item& item) {
    // The box's corner farthest along each plane's normal: if even that is outside, all of it is.
    for (const glm::vec4& plane : frame.planes) {
        const glm::vec3 normal(plane);
        const float reach = glm::dot(glm::abs(normal), item.extent);
        if (glm::dot(normal, item.centre) + plane.w + reach < 0.f) return false;
    }
    return true;
}

const GpuMesh& SceneRenderer::meshFor(const Item& item) {
    // Capsules come in a few proportions; each keeps its ends round once scaled.
    const int proportion =
        item.shape != Mesh::Capsule
            ? 0
            : static_cast<int>(std::lround(std::clamp(item.capsuleRatio, 1.f, 8.f) * 10.f));
    const MeshKey key{item.shape, proportion, item.segments};
    auto found = meshes_.find(key);
    if (found == meshes_.end())
        found = meshes_
                    .emplace(key, GpuMesh(buildPrimitive(item.shape, static_cast<float>(proportion) / 10.f,
                                                         item.segments)))
                    .first;
    return found->second;
}

void SceneRenderer::draw(World& world, int width, int height, const glm::vec3& shake) {
    collect(world);
    const Camera* camera = mainCamera(world);
    const Light* light = firstLive<Light>(world);
    const Colour background = camera ? camera->background : Colour{0.1f, 0.12f, 0.2f, 1.f};

    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    Frame frame;
    frame.sky = rgb(background);
    frame.horizon = glm::mix(frame.sky, glm::vec3(1.f), 0.45f);
    if (camera == nullptr || width <= 0 || height <= 0) {
        glClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        depthKept_ = false;
        return;
    }
    // A software rasterizer clears by writing every pixel, twice (colour and depth) for a full frame.
    // Instead the sky is drawn behind everything and writes the far depth wherever it shows, and each
    // frame uses the other half of the depth range, looking the other way: whatever the last frame
    // left is farther than all this frame draws. Only a buffer of unknown content is cleared. This
    // needs the depth buffer to outlive the swap, as it does under GLX; where a swap discards it (ES
    // on a phone's tiling GPU) every frame clears instead, colour with depth: a tile cleared whole is
    // never loaded from memory, and there the clear is free. A frame that clears keeps the low half:
    // WebGL refuses a depth range whose near end is the larger.
    frame.nearLow = gl::kBuffersOutliveSwap ? !lastNearLow_ : true;
    lastNearLow_ = frame.nearLow;
    gl::depthRange(frame.nearLow ? 0.f : 1.f, 0.5f);
    if (!gl::kBuffersOutliveSwap) {
        gl::clearDepth(frame.nearLow ? 1.f : 0.f);
        glClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!depthKept_ || width != keptWidth_ || height != keptHeight_) {
        gl::clearDepth(frame.nearLow ? 1.f : 0.f);
        glClear(GL_DEPTH_BUFFER_BIT);
        keptWidth_ = width;
        keptHeight_ = height;
        depthKept_ = true;
    }

    glm::vec3 eyeAt{0.f};
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    placement_.ofCamera(camera->object(), eyeAt, turn);
    frame.eye = eyeAt + turn * shake;
    frame.forward = turn * glm::vec3(0.f, 0.f, 1.f);
    // The engine's axes are left-handed (z forward); OpenGL looks down -z: mirror z last so that +x
    // stays on the right of the screen.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.f), frame.eye) * glm::mat4_cast(turn);
    const glm::mat4 view =
        glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(cameraToWorld);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fov = glm::radians(std::clamp(camera->fieldOfView, 1.f, 179.f));
    // Beyond the fog's end nothing shows: the far plane stops there, and so does what is drawn.
    frame.viewProjection = glm::perspective(fov, aspect, kNear, kFogEnd + 20.f) * view;
    const glm::mat4 rows = glm::transpose(frame.viewProjection);
    for (int i = 0; i < 3; ++i) {
        frame.planes[2 * i] = rows[3] + rows[i];
        frame.planes[2 * i + 1] = rows[3] - rows[i];
    }

    glm::vec3 rays = light ? light->object().transform().forward() : glm::vec3(0.3f, -0.8f, 0.5f);
    if (glm::length(rays) < 1e-6f) rays = {0.f, -1.f, 0.f};
    rays = glm::normalize(rays);
    frame.toLight = -rays;
    frame.lightColour = light ? rgb(light->colour) * std::clamp(light->intensity, 0.f, 4.f) : glm::vec3(1.f);

    // How many pixels a unit spans at a distance of one unit: what is small on the screen gets a round
    // shape of fewer corners. A software rasterizer sets up every triangle, and a far tree of a
    // thousand triangles a few pixels wide costs more than a near wall.
    const float pixelsPerUnit = static_cast<float>(height) * 0.5f / std::tan(fov * 0.5f);
    std::vector<const Item*> opaque, clear;
    for (Item& item : items_) {
        if (!visible(frame, item)) continue;
        const glm::vec3 inside = glm::clamp(frame.eye, item.centre - item.extent, item.centre + item.extent);
        item.nearest = glm::length(inside - frame.eye);
        const float radius = std::max({item.extent.x, item.extent.y, item.extent.z}) * pixelsPerUnit /
                             std::max(item.nearest, kNear);
        item.segments = detailFor(item.shape, radius);
        (item.colour.a < 0.999f ? clear : opaque).push_back(&item);
    }
    // Near things first, so that the rasterizer skips what they hide; plain objects before pictured
    // ones: one change of program per frame.
    std::sort(opaque.begin(), opaque.end(),
              [](const Item* a, const Item* b) { return a->nearest < b->nearest; });
    std::stable_partition(opaque.begin(), opaque.end(), [](const Item* item) { return item->texture == 0; });
    std::stable_partition(opaque.begin(), opaque.end(),
                          [](const Item* item) { return item->paint == nullptr; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(frame.nearLow ? GL_LEQUAL : GL_GEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    drawItems(opaque, frame);
    // The solid things go to the rasterizer before the rest of the frame is prepared: a software one
    // then starts on them early and keeps shorter work lists (at 1080x1920 on two cores, a frame's
    // 99th percentile measured about a third shorter, its median a little).
    if (gl::kEarlyFlushHelps) glFlush();
    drawSky(frame, camera->plainBackground, coveringFaces(opaque, frame), {width, height});

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawShadows(frame, rays);

    std::sort(clear.begin(), clear.end(), [&](const Item* a, const Item* b) {
        return glm::length(a->centre - frame.eye) > glm::length(b->centre - frame.eye);
    });
    drawItems(clear, frame);
    flat_.draw(world, frame.viewProjection, frame.eye);

    glDepthMask(GL_TRUE);
    gl::depthRange(0.f, 1.f);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::useLit(Lit& lit, const Frame& frame) {
    const GLuint id = lit.program.id();
    glUseProgram(id);
    glUniformMatrix4fv(glGetUniformLocation(id, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    setVec3(glGetUniformLocation(id, "uToLight"), frame.toLight);
    setVec3(glGetUniformLocation(id, "uLightColour"), frame.lightColour * 0.62f);
    setVec3(glGetUniformLocation(id, "uSkyAmbient"), glm::mix(frame.sky, glm::vec3(1.f), 0.55f) * 0.62f);
    setVec3(glGetUniformLocation(id, "uGroundAmbient"), glm::vec3(0.36f, 0.33f, 0.32f));
    setVec3(glGetUniformLocation(id, "uCameraPosition"), frame.eye);
    setVec3(glGetUniformLocation(id, "uCameraForward"), frame.forward);
    setVec3(glGetUniformLocation(id, "uFogColour"), frame.horizon);
    glUniform2f(glGetUniformLocation(id, "uFogRange"), kFogStart, kFogEnd);
    glUniform1i(glGetUniformLocation(id, "uPicture"), 0);
}

void SceneRenderer::drawItems(const std::vector<const Item*>& items, const Frame& frame) {
    const Lit* current = nullptr;
    unsigned boundTexture = ~0u;
    for (const Item* item : items) {
        const glm::mat3 axes(item->model);
        const float determinant = glm::determinant(axes);
        if (std::abs(determinant) < 1e-12f) continue;
        Lit& lit = item->texture != 0 ? pictured_ : plain_;
        if (&lit != current) {
            useLit(lit, frame);
            current = &lit;
        }
        // A mirrored object (negative scale) turns its triangles' winding around.
        glFrontFace(determinant < 0.f ? GL_CW : GL_CCW);
        const glm::mat3 normalMatrix = glm::inverseTranspose(axes);
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(item->model));
        glUniformMatrix3fv(lit.normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform1f(lit.curved, item->shape == Mesh::Box || item->shape == Mesh::Plane ? 0.f : 1.f);
        glUniform2f(lit.tiles, item->tiles.x, item->tiles.y);
        if (item->paint) drawPaint(lit, *item, frame, glm::vec2(glm::length(axes[0]), glm::length(axes[2])));
        glUniform4f(lit.colour, item->colour.r, item->colour.g, item->colour.b, item->colour.a);
        if (item->texture != 0 && item->texture != boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, item->texture);
            boundTexture = item->texture;
        }
        // Planes are seen from both sides, as flat cards in a scene are.
        if (item->shape == Mesh::Plane) glDisable(GL_CULL_FACE);
        meshFor(*item).draw();
        if (item->shape == Mesh::Plane) glEnable(GL_CULL_FACE);
    }
    glFrontFace(GL_CCW);
}

void SceneRenderer::drawPaint(const Lit& lit, const Item& item, const Frame& frame, glm::vec2 faceSize) {
    const PaintedLines& lines = paintedLines(*item.paint, faceSize);
    // The lines are drawn first and pulled towards the eye, so the face under them is never shaded.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(frame.towardsEye() * 1.f, frame.towardsEye() * 2.f);
    const auto over = [&](const Colour& paint) {
        const Colour& face = item.colour;
        const float a = std::clamp(paint.a, 0.f, 1.f);
        glUniform4f(lit.colour, face.r + (paint.r - face.r) * a, face.g + (paint.g - face.g) * a,
                    face.b + (paint.b - face.b) * a, face.a);
    };
    over(item.paint->lineColour);
    lines.dashes.draw();
    over(item.paint->stripeColour);
    lines.stripes.draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

const SceneRenderer::PaintedLines& SceneRenderer::paintedLines(const TrackPaint& paint, glm::vec2 faceSize) {
    // What the quads are built from; colours are the draw's, except whether a part shows at all.
    const std::array<float, 10> key{faceSize.x,          faceSize.y,        static_cast<float>(paint.lanes),
                                    paint.lineWidth,     paint.dashLength,  paint.dashEvery,
                                    paint.stripeEvery,   paint.stripeWidth, paint.lineColour.a,
                                    paint.stripeColour.a};
    for (const PaintedLines& lines : paintedLines_)
        if (lines.key == key) return lines;
    // A scene holds a track or two; a face that changes its size every frame must not pile up meshes.
    if (paintedLines_.size() >= 8) paintedLines_.clear();
    TrackPaintMesh mesh = buildTrackPaintMesh(paint, faceSize);
    paintedLines_.push_back({key, GpuMesh(mesh.dashes), GpuMesh(mesh.stripes)});
    return paintedLines_.back();
}

std::vector<CoveringFace> SceneRenderer::coveringFaces(const std::vector<const Item*>& opaque,
                                                       const Frame& frame) {
    // The tops of the largest solid boxes and flat cards the camera sees: a track, a field, a floor.
    std::vector<std::pair<float, CoveringFace>> faces;
    for (const Item* item : opaque) {
        if (item->shape != Mesh::Box && item->shape != Mesh::Plane) continue;
        const glm::mat3 axes(item->model);
        if (std::abs(glm::determinant(axes)) < 1e-12f) continue;
        const float y = item->shape == Mesh::Box ? 0.5f : 0.f;
        const glm::vec3 centre = glm::vec3(item->model * glm::vec4(0.f, y, 0.f, 1.f));
        // A box's top is drawn only from above it; a card from either side.
        const glm::vec3 up = glm::inverseTranspose(axes) * glm::vec3(0.f, 1.f, 0.f);
        if (item->shape == Mesh::Box && glm::dot(up, frame.eye - centre) <= 0.f) continue;
        CoveringFace face;
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int c = 0; c < 4; ++c)
            face[static_cast<std::size_t>(c)] =
                glm::vec3(item->model * glm::vec4(corners[c][0], y, corners[c][1], 1.f));
        faces.emplace_back(glm::length(axes[0]) * glm::length(axes[2]), face);
    }
    constexpr std::size_t kMostFaces = 8;
    if (faces.size() > kMostFaces) {
        std::partial_sort(faces.begin(), faces.begin() + kMostFaces, faces.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        faces.resize(kMostFaces);
    }
    std::vector<CoveringFace> covering;
    for (const auto& [area, face] : faces)
        covering.push_back(face);
    return covering;
}

void SceneRenderer::drawSky(const Frame& frame, bool plain, const std::vector<CoveringFace>& covering,
                            glm::ivec2 size) {
    // Every pixel nothing covers: bands across the screen, each corner coloured by how high it looks,
    // less what the largest solid faces certainly cover (two pixels in from their edges).
    const glm::vec2 margin{4.f / static_cast<float>(std::max(size.x, 1)),
                           4.f / static_cast<float>(std::max(size.y, 1))};
    const std::vector<glm::vec2> pieces = skyPieces(frame.viewProjection, covering, kSkyBands, margin);
    if (pieces.empty()) return;
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(frame.viewProjection)));
    setVec3(sky_.uniform("uCameraPosition"), frame.eye);
    // A plain background is the camera's colour exactly, from the horizon up.
    setVec3(sky_.uniform("uHorizon"), plain ? frame.sky : frame.horizon);
    setVec3(sky_.uniform("uSky"), frame.sky);
    setVec3(sky_.uniform("uZenith"), plain ? frame.sky : frame.sky * glm::vec3(0.62f, 0.72f, 0.9f));
    skyCorners_.drawTriangles(glm::value_ptr(pieces.front()), pieces.size() * 2);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawShadows(const Frame& frame, const glm::vec3& lightRays) {
    shadowVertices_.clear();
    // Light from straight above puts the shadow right under the object; slanted light moves it along.
    const glm::vec2 slant =
        lightRays.y < -0.2f ? glm::vec2(lightRays.x, lightRays.z) / -lightRays.y : glm::vec2(0.f);
    for (const Item& caster : items_) {
        if (caster.shape == Mesh::Plane || caster.colour.a < 0.3f) continue;
        const float footprint = std::max(caster.extent.x, caster.extent.z);
        if (footprint * 2.f > kShadowMaxFootprint || footprint <= 0.f) continue;
        const float bottom = caster.centre.y - caster.extent.y;
        const Item* below = nullptr;
        float top = -1e30f;
        for (const Item& receiver : items_) {
            if (&receiver == &caster) continue;
            if (receiver.shape != Mesh::Box && receiver.shape != Mesh::Plane) continue;
            // Only what is wider than the caster catches its shadow: the track, not a neighbour.
            if (std::max(receiver.extent.x, receiver.extent.z) < footprint * 1.5f) continue;
            const float receiverTop = receiver.centre.y + receiver.extent.y;
            if (receiverTop > bottom + 0.05f || receiverTop <= top) continue;
            if (std::abs(caster.centre.x - receiver.centre.x) > receiver.extent.x ||
                std::abs(caster.centre.z - receiver.centre.z) > receiver.extent.z)
                continue;
            below = &receiver;
            top = receiverTop;
        }
        if (below == nullptr) continue;
        const float height = std::max(0.f, bottom - top);
        if (height > kShadowMaxHeight) continue;
        const float strength = kShadowStrength * (1.f - height / kShadowMaxHeight);
        const float radius = footprint * (1.15f + 0.08f * height);
        const glm::vec2 at =
            glm::vec2(caster.centre.x, caster.centre.z) + slant * std::min(height, 1.5f) * 0.5f;
        const float y = top + 0.02f;
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
            shadowVertices_.insert(
                shadowVertices_.end(),
                {at.x + corner[0] * radius, y, at.y + corner[1] * radius, corner[0], corner[1], strength});
    }
    if (shadowVertices_.empty()) return;
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadow_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(frame.towardsEye() * 1.f, frame.towardsEye() * 3.f);
    shadowCorners_.drawTriangles(shadowVertices_.data(), shadowVertices_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

}  // namespace dash
