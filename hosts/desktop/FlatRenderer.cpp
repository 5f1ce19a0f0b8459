/*
 * Draws confetti pieces and world images as unlit, alpha-blended quads in a single batch. `draw`
 * has `collect` refill the shared vertex list from the world's objects, with `addQuad` turning
 * each rectangle into two world-space triangles, then sends the list through one shader. `init`
 * has to succeed first, as it builds that shader and sets the vertex layout. Quads keep the order
 * in which objects and components are visited, with no sorting by depth, so overlapping
 * translucent ones blend in that order.
 */
#include "hosts/desktop/FlatRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Confetti.h"
#include "engine/ui/WorldImage.h"

namespace dash {

namespace {

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(
precision mediump float;
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";
}  // namespace

bool FlatRenderer::init(std::string& error) {
    if (!flat_.build("flat", kFlatVertex, kFlatFragment, error)) return false;
    // Three floats of position, then four of colour: this must agree with shader locations 0 and 1
    // and with the seven floats `addQuad` appends for a corner.
    corners_.init({3, 4});
    return true;
}

// The rectangle lies in the local z = 0 plane, and `rgba` must point to four floats. Corners are
// transformed here on the CPU, so quads with different placements can share one draw call.
void FlatRenderer::addQuad(const glm::mat4& toWorld, float left, float right, float bottom, float top,
                           const float* rgba) {
    const glm::vec2 corners[6] = {{left, bottom}, {right, bottom}, {right, top},
                                  {left, bottom}, {right, top},    {left, top}};
    for (const glm::vec2& corner : corners) {
        const glm::vec4 at = toWorld * glm::vec4(corner.x, corner.y, 0.f, 1.f);
        vertices_.insert(vertices_.end(), {at.x, at.y, at.z, rgba[0], rgba[1], rgba[2], rgba[3]});
    }
}

void FlatRenderer::collect(World& world, const glm::vec3& eye) {
    // Clearing keeps the vector's capacity, so later frames can refill it without allocating
    // again.
    vertices_.clear();
    for (Object* object : world.objects()) {
        for (const auto& component : object->components()) {
            // Pieces already thrown fly on even when their object is hidden: they are in the world now.
            if (const auto* confetti = dynamic_cast<const Confetti*>(component.get())) {
                const float half = std::max(confetti->pieceSize, 0.f) * 0.5f;
                for (const Confetti::Piece& piece : confetti->pieces()) {
                    const glm::mat4 toWorld =
                        glm::translate(glm::mat4(1.f), piece.position) * glm::mat4_cast(piece.turn);
                    // A piece seen edge-on is darker, face-on brighter: it glints as it turns.
                    const glm::vec3 facing = piece.turn * glm::vec3(0.f, 0.f, 1.f);
                    const glm::vec3 toEye = eye - piece.position;
                    // The absolute value makes both sides of the paper shade alike. An eye almost
                    // on the piece has no direction to normalise and counts as face-on. Seen at 60
                    // degrees, `face` is 0.5 and the shade 0.85; the range is 0.7 to 1.
                    const float face =
                        glm::length(toEye) > 1e-4f ? std::abs(glm::dot(facing, glm::normalize(toEye))) : 1.f;
                    const float shade = 0.7f + 0.3f * face;
                    const float rgba[4] = {piece.colour.r * shade, piece.colour.g * shade,
                                           piece.colour.b * shade, piece.colour.a};
                    // A `pieceSize` of 0.1 gives a strip 0.1 wide and 0.06 high.
                    addQuad(toWorld, -half, half, -half * 0.6f, half * 0.6f, rgba);  // a strip of paper
                }
                continue;
            }
            // This check comes after the confetti branch on purpose: moved above it, hiding an
            // object would also remove its flying pieces.
            if (!object->activeInHierarchy()) continue;
            const auto* image = dynamic_cast<const WorldImage*>(component.get());
            if (!image || !image->enabled() || image->colour.a <= 0.f) continue;
            const float fill = image->fillAmount();
            if (fill <= 0.f) continue;
            const float w = image->size.x, h = image->size.y;
            float left = -w * 0.5f, right = w * 0.5f, bottom = -h * 0.5f, top = h * 0.5f;
            // The edge named by the origin stays put and the opposite one moves. With width 2 and
            // fill 0.25 from the left, the quad runs from -1 to -0.5.
            switch (image->origin()) {
                case FillOrigin::Left:
                    right = left + w * fill;
                    break;
                case FillOrigin::Right:
                    left = right - w * fill;
                    break;
                case FillOrigin::Bottom:
                    top = bottom + h * fill;
                    break;
                case FillOrigin::Top:
                    bottom = top - h * fill;
                    break;
            }
            const float rgba[4] = {image->colour.r, image->colour.g, image->colour.b, image->colour.a};
            addQuad(object->transform().worldMatrix(), left, right, bottom, top, rgba);
        }
    }
}

void FlatRenderer::draw(World& world, const glm::mat4& viewProjection, const glm::vec3& eye) {
    collect(world, eye);
    // With nothing collected, it returns before touching any GL state.
    if (vertices_.empty()) return;
    glUseProgram(flat_.id());
    glUniformMatrix4fv(flat_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Seen from both sides; what stands in front hides them, and they hide nothing.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The second argument counts floats, not corners: one quad is 42.
    corners_.drawTriangles(vertices_.data(), vertices_.size());
    glEnable(GL_CULL_FACE);
}

}  // namespace dash
