#include "engine/look/Burst.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/LookEffects.h"

namespace dash {

void Burst::onDestroy() {
    // Only a host that draws bursts keeps the effects; a scene load clears what its unload left.
    LookEffects* effects = world().findService<LookEffects>();
    if (effects == nullptr) return;
    LookEffects::Burst burst;
    burst.at = object().transform().position();
    burst.colour = colour;
    burst.accent = accent;
    burst.pieces = std::clamp(pieces, 0, 64);
    burst.speed = speed;
    burst.size = size;
    burst.seconds = std::max(seconds, 0.f);
    burst.ring = ring;
    burst.startedAt = world().time();
    if (follow.alive()) {
        burst.follow = follow;
        burst.offset = burst.at - follow.object().transform().position();
    }
    effects->add(burst);
}

}  // namespace dash
