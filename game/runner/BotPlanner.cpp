#include "game/runner/BotPlanner.h"

#include <algorithm>
#include <cmath>

namespace dash {

namespace {
// The track is 18 wide; the body (1 wide) stays well inside it.
constexpr float kLaneLimit = 8.2f;
constexpr float kLaneStep = 0.25f;
constexpr float kBodyHalf = 0.5f;
// Obstacles and the body are each 1 deep: they overlap while the gap along the track is under 1.
constexpr float kDepthOverlap = 1.f;
constexpr float kObstacleMargin = 0.35f;
constexpr float kReactionSeconds = 0.1f;
// The steering eases off near its target: a dodge in front of an obstacle gets there later than full speed.
constexpr float kSlowStart = 0.85f;
constexpr float kHorizon = 45.f;
constexpr float kBlockedCost = 1000.f;
constexpr float kMoveCost = 0.05f;
constexpr float kStickiness = 0.6f;

float worth(const TrackThing& thing, bool shielded) {
    switch (thing.kind) {
        case TrackThing::Kind::Coin:
            return 1.f;
        case TrackThing::Kind::Money:
            return 8.f;
        case TrackThing::Kind::Gift:
            return 3.f;
        case TrackThing::Kind::MisteryBox:
            return 3.f;
        case TrackThing::Kind::Shield:
            return shielded ? 0.f : 6.f;
        case TrackThing::Kind::Obstacle:
            return 0.f;
    }
    return 0.f;
}

float score(const TrackView& view, float target) {
    float total = -kMoveCost * std::abs(target - view.x);
    const float speed = std::max(view.forwardSpeed, 0.1f);
    for (const TrackThing& thing : view.things) {
        if (thing.ahead > kHorizon || thing.ahead < -kDepthOverlap) continue;
        if (thing.kind == TrackThing::Kind::Obstacle) {
            // While the two overlap along the track the body sweeps from where a slow start leaves it to
            // where a quick one takes it; any of that inside the obstacle's reach is a hit.
            const float enter = std::max(0.f, thing.ahead - kDepthOverlap) / speed;
            const float leave = (thing.ahead + kDepthOverlap) / speed;
            const float from = view.x + kSlowStart * (laneAt(view, target, enter) - view.x);
            const float to = laneAt(view, target, leave + kReactionSeconds);
            const float clearance = thing.halfWidth + kBodyHalf + kObstacleMargin;
            if (std::max(from, to) > thing.x - clearance && std::min(from, to) < thing.x + clearance)
                total -= kBlockedCost / (1.f + enter);
            continue;
        }
        const float t = std::max(0.f, thing.ahead) / speed;
        if (std::abs(laneAt(view, target, t) - thing.x) < thing.halfWidth + kBodyHalf * 0.8f)
            total += worth(thing, view.shielded) / (1.f + 0.05f * std::max(0.f, thing.ahead));
    }
    return total;
}
}  // namespace

float laneAt(const TrackView& view, float target, float seconds) {
    const float reach = view.lateralSpeed * std::max(0.f, seconds - kReactionSeconds);
    return view.x + std::clamp(target - view.x, -reach, reach);
}

float chooseLane(const TrackView& view, float previous) {
    const float kept = std::clamp(previous, -kLaneLimit, kLaneLimit);
    float best = kept;
    float bestScore = score(view, kept) + kStickiness;
    const int lanes = static_cast<int>(std::lround(2.f * kLaneLimit / kLaneStep));
    for (int i = 0; i <= lanes; ++i) {
        const float lane = -kLaneLimit + kLaneStep * static_cast<float>(i);
        const float laneScore = score(view, lane);
        if (laneScore > bestScore) {
            best = lane;
            bestScore = laneScore;
        }
    }
    return best;
}

}  // namespace dash
