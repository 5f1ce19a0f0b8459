#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/look/AnimationClip.h"

namespace dash {

/// Plays keyframed clips on its object and cross-fades between them by name, in game time.
class AnimationPlayer : public Component {
    DASH_COMPONENT(AnimationPlayer, Component)

    static constexpr float kDefaultFadeSeconds = 0.3f;

    /// The clip that plays when the object first goes live (empty: none).
    std::string clip;
    /// Clips of the game's library (declared in scene files) that this player has, by name.
    std::vector<std::string> clips;

    static void describe(Fields<AnimationPlayer>& f) {
        f("clip", &AnimationPlayer::clip)("clips", &AnimationPlayer::clips);
    }

    AnimationPlayer() = default;
    /// A copy has the same clips and starting clip, and starts from the beginning.
    AnimationPlayer(const AnimationPlayer& other);

    /// Adds a clip, or replaces the one of the same name.
    void addClip(AnimationClip animation);
    const AnimationClip* findClip(std::string_view name) const;
    /// Fades from the playing clip to `name` over `fadeSeconds`; an unknown name is logged and changes
    /// nothing.
    void crossFade(std::string_view name, float fadeSeconds = kDefaultFadeSeconds);
    /// The clip last started or faded to; empty before any.
    std::string playing() const;
    /// Moves the clips on by `seconds` of game time and poses the object.
    void advance(float seconds);

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    struct Pose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        std::optional<Colour> colour;
    };
    static Pose sample(const AnimationClip& animation, float time);
    void apply(const Pose& pose);
    int indexOf(std::string_view name) const;
    /// Adds the library clips named in `clips` that the player does not have yet.
    void takeNamedClips();

    std::vector<AnimationClip> clips_;
    int current_ = -1;
    float currentTime_ = 0.f;
    int previous_ = -1;
    float previousTime_ = 0.f;
    float fadeSeconds_ = 0.f;
    float fadeElapsed_ = 0.f;
    bool live_ = false;
    // The offsets now on the transform, taken back before the next pose: game code moves the object too.
    Pose applied_;
};

/// Advances every live animation player once per frame, in game time (its phase of step 3).
class AnimationSystem : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Animation; }
    void simulate(World& world, float gameDeltaSeconds) override;
    void add(AnimationPlayer& player) { players_.push_back(&player); }
    void remove(const AnimationPlayer& player);

private:
    std::vector<AnimationPlayer*> players_;
};

}  // namespace dash
