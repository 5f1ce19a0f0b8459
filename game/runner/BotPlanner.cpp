#include "game/runner/BotPlanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/runner/WaveSpawner.h"

namespace dash {

namespace {
// The body (1 wide) stays well inside the track, a little short of the outermost pickups.
constexpr float kLaneMargin = 0.1f;
constexpr float kLaneLimit = kPickupLane - kLaneMargin;
constexpr float kLaneStep = 0.25f;
constexpr float kBodyHalf = 0.5f;
// Obstacles and the body are each 1 deep: they overlap while the gap along the track is under 1.
constexpr float kDepthOverlap = 1.f;
constexpr float kObstacleMargin = 0.35f;
constexpr float kReactionSeconds = 0.1f;
// The steering eases off near its target: a dodge in front of an obstacle gets there later than full speed.
constexpr float kSlowStart = 0.85f;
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

// What of a thing does not depend on the lane tried, worked out once per frame rather than once per
// lane: the same expressions in the same order, so the choice is the same as scoring from scratch.
struct Seen {
    bool obstacle;
    float x;
    float firstReach;   // obstacle: sideways reach when the overlap begins; pickup: when it is met
    float secondReach;  // obstacle: reach when the overlap ends
    float within;       // how close to `x` counts: a hit, or a pickup taken
    float value;        // obstacle: the cost of a hit; pickup: what taking it is worth
};

float reachAfter(const TrackView& view, float seconds) {
    return view.lateralSpeed * std::max(0.f, seconds - kReactionSeconds);
}

float laneWithin(const TrackView& view, float target, float reach) {
    return view.x + std::clamp(target - view.x, -reach, reach);
}

std::vector<Seen> see(const TrackView& view) {
    std::vector<Seen> seen;
    seen.reserve(view.things.size());
    const float speed = std::max(view.forwardSpeed, 0.1f);
    for (const TrackThing& thing : view.things) {
        if (thing.ahead > kSightAhead || thing.ahead < -kSightBehind) continue;
        if (thing.kind == TrackThing::Kind::Obstacle) {
            // While the two overlap along the track the body sweeps from where a slow start leaves it to
            // where a quick one takes it; any of that inside the obstacle's reach is a hit.
            const float enter = std::max(0.f, thing.ahead - kDepthOverlap) / speed;
            const float leave = (thing.ahead + kDepthOverlap) / speed;
            seen.push_back({true, thing.x, reachAfter(view, enter),
                            reachAfter(view, leave + kReactionSeconds),
                            thing.halfWidth + kBodyHalf + kObstacleMargin, kBlockedCost / (1.f + enter)});
            continue;
        }
        const float t = std::max(0.f, thing.ahead) / speed;
        seen.push_back({false, thing.x, reachAfter(view, t), 0.f, thing.halfWidth + kBodyHalf * 0.8f,
                        worth(thing, view.shielded) / (1.f + 0.05f * std::max(0.f, thing.ahead))});
    }
    return seen;
}

float score(const TrackView& view, const std::vector<Seen>& seen, float target) {
    float total = -kMoveCost * std::abs(target - view.x);
    for (const Seen& thing : seen) {
        if (thing.obstacle) {
            const float from = view.x + kSlowStart * (laneWithin(view, target, thing.firstReach) - view.x);
            const float to = laneWithin(view, target, thing.secondReach);
            if (std::max(from, to) > thing.x - thing.within && std::min(from, to) < thing.x + thing.within)
                total -= thing.value;
            continue;
        }
        if (std::abs(laneWithin(view, target, thing.firstReach) - thing.x) < thing.within)
            total += thing.value;
    }
    return total;
}
}  // namespace

float laneAt(const TrackView& view, float target, float seconds) {
    return laneWithin(view, target, reachAfter(view, seconds));
}

namespace {
constexpr int kLastLane = static_cast<int>(kLaneLimit * 2.f / kLaneStep + 0.5f);

float lane(int i) {
    return -kLaneLimit + kLaneStep * static_cast<float>(i);
}

// The first lane from which `reached` holds for every lane after it (it never goes back to false: every
// place the body reaches moves the same way as the lane it heads for, rounding included), or one past the
// last lane. The search starts at `guess`, a lane near the answer worked out roughly, and widens its steps
// from there: any start finds the same lane, a close one after a few looks.
template <typename Reached>
int firstLaneWhere(Reached reached, float guess) {
    constexpr int kNone = kLastLane + 1;
    const int start = static_cast<int>(guess >= 0.f ? std::min(guess, static_cast<float>(kNone)) : 0.f);
    // The answer lies in (low, high]; `high` may be kNone, which counts as reached.
    int low = 0;
    int high = 0;
    if (start == kNone || reached(lane(start))) {
        high = start;
        for (int step = 1;; step *= 2) {
            low = high - step;
            if (low < 0 || !reached(lane(low))) break;
            high = low;
        }
        low = std::max(low, -1);
    } else {
        low = start;
        for (int step = 1;; step *= 2) {
            high = low + step;
            if (high >= kNone || reached(lane(high))) break;
            low = high;
        }
        high = std::min(high, kNone);
    }
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (reached(lane(middle)))
            high = middle;
        else
            low = middle;
    }
    return high;
}

// Roughly the lane from which heading for it takes the body past `edge`, when it moves there by
// `share` of the way to the lane it heads for.
float laneTowards(const TrackView& view, float edge, float share) {
    return (view.x + (edge - view.x) / share + kLaneLimit) / kLaneStep;
}

// The lanes whose score a thing changes are one run of lanes: where the body ends up grows with the lane
// it heads for, and a thing is met by an interval of places. Two searches find the run from the very same
// expressions `score` uses, so each lane adds exactly the figures it would add, in the same order.
void lanesMeeting(const TrackView& view, const Seen& thing, int& first, int& end) {
    if (thing.obstacle) {
        const auto from = [&](float target) {
            return view.x + kSlowStart * (laneWithin(view, target, thing.firstReach) - view.x);
        };
        const auto to = [&](float target) { return laneWithin(view, target, thing.secondReach); };
        const float low = thing.x - thing.within;
        const float high = thing.x + thing.within;
        first = firstLaneWhere([&](float target) { return std::max(from(target), to(target)) > low; },
                               std::min(laneTowards(view, low, kSlowStart), laneTowards(view, low, 1.f)));
        end = firstLaneWhere([&](float target) { return !(std::min(from(target), to(target)) < high); },
                             std::max(laneTowards(view, high, kSlowStart), laneTowards(view, high, 1.f)));
        return;
    }
    const auto offset = [&](float target) { return laneWithin(view, target, thing.firstReach) - thing.x; };
    first = firstLaneWhere([&](float target) { return offset(target) > -thing.within; },
                           laneTowards(view, thing.x - thing.within, 1.f));
    end = firstLaneWhere([&](float target) { return !(offset(target) < thing.within); },
                         laneTowards(view, thing.x + thing.within, 1.f));
}

bool finite(const TrackView& view, const std::vector<Seen>& seen) {
    if (!std::isfinite(view.x) || !std::isfinite(view.lateralSpeed)) return false;
    for (const Seen& thing : seen)
        if (!std::isfinite(thing.x) || !std::isfinite(thing.firstReach) ||
            !std::isfinite(thing.secondReach) || !std::isfinite(thing.within) || !std::isfinite(thing.value))
            return false;
    return true;
}

float bestOf(const TrackView& view, const std::vector<Seen>& seen, float previous, const float* scores) {
    const float kept = std::clamp(previous, -kLaneLimit, kLaneLimit);
    float best = kept;
    float bestScore = score(view, seen, kept) + kStickiness;
    for (int i = 0; i <= kLastLane; ++i) {
        const float laneScore = scores ? scores[i] : score(view, seen, lane(i));
        if (laneScore > bestScore) {
            best = lane(i);
            bestScore = laneScore;
        }
    }
    return best;
}
}  // namespace

float chooseLaneScoringEveryLane(const TrackView& view, float previous) {
    return bestOf(view, see(view), previous, nullptr);
}

float chooseLane(const TrackView& view, float previous) {
    const std::vector<Seen> seen = see(view);
    // Outside finite figures the runs of lanes are not runs: score every lane.
    if (!finite(view, seen)) return bestOf(view, seen, previous, nullptr);
    float scores[kLastLane + 1];
    for (int i = 0; i <= kLastLane; ++i)
        scores[i] = -kMoveCost * std::abs(lane(i) - view.x);
    for (const Seen& thing : seen) {
        int first = 0;
        int end = 0;
        lanesMeeting(view, thing, first, end);
        for (int i = first; i < end; ++i) {
            if (thing.obstacle)
                scores[i] -= thing.value;
            else
                scores[i] += thing.value;
        }
    }
    return bestOf(view, seen, previous, scores);
}

}  // namespace dash
