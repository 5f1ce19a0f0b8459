#include "hosts/desktop/BurstPieces.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dash {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kGravity = 9.f;

// The same directions every time a burst with this seed is drawn: pieces do not flicker between frames.
float hashUnit(unsigned seed, unsigned index, unsigned salt) {
    unsigned h = seed * 747796405u + index * 2891336453u + salt * 1181783497u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFu) / 65535.f;
}

}  // namespace

void burstPieces(const std::vector<LookEffects::Burst>& bursts, double now, std::vector<BurstPiece>& out) {
    for (const LookEffects::Burst& burst : bursts) {
        const float age = static_cast<float>(now - burst.startedAt);
        const float life = burst.seconds > 0.f ? std::clamp(age / burst.seconds, 0.f, 1.f) : 1.f;
        const float fade = 1.f - life * life;
        for (int i = 0; i < burst.pieces; ++i) {
            const auto index = static_cast<unsigned>(i);
            const float around = kTwoPi * (static_cast<float>(i) + hashUnit(burst.seed, index, 1)) /
                                 static_cast<float>(burst.pieces);
            const float up = 0.35f + 0.65f * hashUnit(burst.seed, index, 2);
            const float speed = burst.speed * (0.6f + 0.6f * hashUnit(burst.seed, index, 3));
            const glm::vec3 direction{std::cos(around) * (1.f - up * 0.5f), up,
                                      std::sin(around) * (1.f - up * 0.5f)};
            glm::vec3 at = burst.at + direction * speed * age;
            at.y -= 0.5f * kGravity * age * age;
            const float size = burst.size * (1.f - 0.6f * life);
            BurstPiece piece;
            piece.shape = i % 2 == 0 ? Mesh::Box : Mesh::Sphere;
            piece.model =
                glm::translate(glm::mat4(1.f), at) *
                glm::rotate(glm::mat4(1.f), age * 9.f + around, glm::normalize(direction + glm::vec3(0.3f))) *
                glm::scale(glm::mat4(1.f), glm::vec3(size));
            piece.colour = i % 2 == 0 ? burst.colour : burst.accent;
            piece.colour.a = fade;
            out.push_back(piece);
        }
        if (burst.ring > 0.f) {
            // The pop: a bubble of the burst's colour that grows fast and thins out.
            const float grow = 1.f - (1.f - life) * (1.f - life);
            BurstPiece ring;
            ring.shape = Mesh::Sphere;
            ring.model = glm::translate(glm::mat4(1.f), burst.at) *
                         glm::scale(glm::mat4(1.f), glm::vec3(burst.ring * (0.3f + 0.7f * grow)));
            // Lit and see-through, a ring of the plain colour reads grey on the road: lift it to a flash.
            ring.colour = {0.5f + burst.colour.r * 0.5f, 0.5f + burst.colour.g * 0.5f,
                           0.5f + burst.colour.b * 0.5f, 0.4f * (1.f - life)};
            out.push_back(ring);
        }
    }
}

}  // namespace dash
