/*
 * Numbers bursts as they are added and drops finished ones when the live ones are asked for.
 */
#include "engine/look/LookEffects.h"

#include <memory>

namespace dash {

void LookEffects::add(Burst burst) {
    burst.seed = nextSeed_++;
    bursts_.push_back(burst);
}

const std::vector<LookEffects::Burst>& LookEffects::live(double now) {
    // A burst of 0.5 seconds begun at 10 lasts through 10.5; one that starts after `now` goes too.
    std::erase_if(bursts_, [now](const Burst& burst) {
        return now - burst.startedAt > static_cast<double>(burst.seconds) || now < burst.startedAt;
    });
    return bursts_;
}

void LookEffects::sceneLoaded(World& /*world*/) {
    bursts_.clear();
}

}  // namespace dash
