#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"

namespace dash {

/// Short-lived things that are only seen (bursts), kept for the host to draw; gone at a scene load.
class LookEffects final : public WorldSystem {
public:
    struct Burst {
        glm::vec3 at{0.f};
        Colour colour, accent;
        int pieces = 0;
        float speed = 0.f, size = 0.f, seconds = 0.f, ring = 0.f;
        double startedAt = 0;
        unsigned seed = 0;
        /// The burst's place is this object's position plus `offset` while the object lives.
        ObjectRef follow;
        glm::vec3 offset{0.f};
    };

    /// Nothing to step: bursts are worked out from the game time when they are drawn.
    SystemPhase phase() const override { return SystemPhase::Host; }
    void add(Burst burst);
    /// The bursts still running at game time `now`; older ones are dropped.
    const std::vector<Burst>& live(double now);
    void sceneLoaded(World& world) override;

private:
    std::vector<Burst> bursts_;
    unsigned nextSeed_ = 1;
};

}  // namespace dash
