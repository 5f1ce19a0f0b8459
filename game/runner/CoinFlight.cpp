#include "game/runner/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace dash {

namespace {
// Reference pixels the flight bows upwards at its middle, and how much of its size a coin keeps on
// landing.
constexpr float kBow = 70.f;
constexpr float kLandingSize = 0.6f;
}  // namespace

void CoinFlight::onStart() {
    leftAt_.assign(pieces.size(), -1.0);
    sizes_.assign(pieces.size(), glm::vec3(0.f));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Object* coin = pieces[i].get();
        if (!coin) continue;
        if (const Image* picture = coin->get<Image>()) sizes_[i] = picture->size;
        coin->setActive(false);
    }
}

void CoinFlight::Send() {
    for (std::size_t i = 0; i < leftAt_.size(); ++i) {
        Object* coin = pieces[i].get();
        if (!coin || leftAt_[i] >= 0.0) continue;
        leftAt_[i] = world().time();
        coin->setActive(true);
        onFrame();  // placed at its start before it is first drawn
        return;
    }
}

int CoinFlight::flying() const {
    return static_cast<int>(
        std::count_if(leftAt_.begin(), leftAt_.end(), [](double at) { return at >= 0.0; }));
}

void CoinFlight::onFrame() {
    const TextLabel* target = counter.get();
    for (std::size_t i = 0; i < leftAt_.size(); ++i) {
        if (leftAt_[i] < 0.0) continue;
        Object* coin = pieces[i].get();
        Image* picture = coin ? coin->get<Image>() : nullptr;
        const float t = static_cast<float>(world().time() - leftAt_[i]) / std::max(seconds, 0.01f);
        if (!picture || !target || t >= 1.f) {
            leftAt_[i] = -1.0;
            if (coin) coin->setActive(false);
            if (target && t >= 1.f) counter->pulse();
            continue;
        }
        // Anchors and offsets both move in a straight line, so the coin does on any screen; the bow
        // lifts it on the way.
        const float along = t * t * (3.f - 2.f * t);
        picture->anchor = glm::mix(fromAnchor, target->anchor, along);
        picture->offset = glm::mix(fromOffset, target->offset, along);
        picture->offset.y -= kBow * std::sin(glm::pi<float>() * t);
        const float keep = 1.f - (1.f - kLandingSize) * along;
        picture->size = sizes_[i] * keep;
    }
}

}  // namespace dash
