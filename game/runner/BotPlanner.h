#pragma once

#include <vector>

namespace dash {

/// What the bot sees on the track ahead of the character.
struct TrackThing {
    enum class Kind { Obstacle, Coin, Money, Gift, MisteryBox, Shield };
    Kind kind;
    float x = 0.f;
    /// Distance ahead of the character along the track.
    float ahead = 0.f;
    /// Half the sideways extent.
    float halfWidth = 0.5f;
};

/// The character and its surroundings as the bot reads them from the screen.
struct TrackView {
    float x = 0.f;
    float forwardSpeed = 0.f;
    /// The sideways speed the bot allows itself at full input.
    float lateralSpeed = 0.f;
    bool shielded = false;
    std::vector<TrackThing> things;
};

/// How far along the track the planner looks: things further ahead, or further behind, change
/// nothing it chooses.
inline constexpr float kSightAhead = 45.f;
inline constexpr float kSightBehind = 1.f;

/// Chooses the sideways place to head for: clear of every obstacle it can still dodge in time, through as
/// many pickups as it can reach, away from the edges; `previous` wins ties so that the bot does not dither.
/// Each thing in sight changes the score of one run of lanes only; those runs are found and only their
/// lanes are touched, with the same figures in the same order as scoring every lane against everything.
float chooseLane(const TrackView& view, float previous);

/// The same choice made by scoring every lane against everything in sight: the rule `chooseLane` keeps
/// to the last bit.
float chooseLaneScoringEveryLane(const TrackView& view, float previous);

/// Where the character will be sideways `seconds` from now when it heads for `target` at full speed.
float laneAt(const TrackView& view, float target, float seconds);

}  // namespace dash
