/*
 * Poses an object from keyframed clips and blends from one clip to the next. Each frame
 * AnimationSystem::simulate calls advance on its players; advance moves the clocks on, samples the
 * current clip and, during a fade, the outgoing one, and hands the mixed pose to apply. Both clips
 * are kept as indexes into clips_, with -1 for none. Nothing is posed unless the object is live,
 * and applied_ records what was last put on the transform so that the next pose can replace it.
 */
#include "engine/look/AnimationPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/look/Look.h"
#include "engine/look/LookLibraries.h"

namespace dash {

namespace {
Colour mixColour(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

glm::vec3 divideOrKeep(const glm::vec3& value, const glm::vec3& by) {
    // A scale offset of 0 on an axis cannot be taken back; the axis then just takes the new offset.
    return {by.x != 0.f ? value.x / by.x : 1.f, by.y != 0.f ? value.y / by.y : 1.f,
            by.z != 0.f ? value.z / by.z : 1.f};
}
}  // namespace

// Playback clocks, live_ and applied_ keep their defaults, so the copy begins with no clip current
// and no offset to take back.
AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : Component(other), clip(other.clip), clips(other.clips), clips_(other.clips_) {}

void AnimationPlayer::takeNamedClips() {
    const LookLibraries* libraries = attached() ? world().findService<LookLibraries>() : nullptr;
    for (const std::string& name : clips) {
        // A clip the player already has wins over the library's of the same name, so running this
        // again adds nothing twice.
        if (indexOf(name) >= 0) continue;
        if (const AnimationClip* found = libraries ? libraries->clip(name) : nullptr)
            addClip(*found);
        else if (attached())
            world().log("animation player of " + object().name() + " names the unknown clip \"" + name +
                        "\"");
    }
}

void AnimationPlayer::addClip(AnimationClip animation) {
    // sample searches the keys by time and length() reads the last one, so they must be sorted.
    // Keys of equal time keep their given order, which makes them a hard cut.
    std::stable_sort(animation.keys.begin(), animation.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    // Clips are replaced in place and never removed, so current_ and previous_ stay valid as
    // indexes.
    const int existing = indexOf(animation.name);
    if (existing >= 0)
        clips_[static_cast<std::size_t>(existing)] = std::move(animation);
    else
        clips_.push_back(std::move(animation));
}

int AnimationPlayer::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimationPlayer::findClip(std::string_view name) const {
    const int index = indexOf(name);
    return index < 0 ? nullptr : &clips_[static_cast<std::size_t>(index)];
}

void AnimationPlayer::crossFade(std::string_view name, float fadeSeconds) {
    const int index = indexOf(name);
    if (index < 0) {
        const std::string owner = attached() ? object().name() : std::string("(detached)");
        const std::string message =
            "animation player of " + owner + " has no clip \"" + std::string(name) + "\"";
        if (attached()) world().log(message);
        return;
    }
    if (index == current_) return;  // already playing or fading in: keep going
    previous_ = current_;
    previousTime_ = currentTime_;
    current_ = index;
    currentTime_ = 0.f;
    // With nothing playing there is no pose to fade from, so the first clip takes over at once.
    fadeSeconds_ = previous_ < 0 ? 0.f : std::max(fadeSeconds, 0.f);
    fadeElapsed_ = 0.f;
    // Shows the change now instead of at the next frame; no time passes.
    if (live_) advance(0.f);
}

std::string AnimationPlayer::playing() const {
    return current_ < 0 ? std::string() : clips_[static_cast<std::size_t>(current_)].name;
}

AnimationPlayer::Pose AnimationPlayer::sample(const AnimationClip& animation, float time) {
    Pose pose;
    if (animation.keys.empty()) return pose;
    const float length = animation.length();
    float at = time;
    if (animation.loop && length > 0.f) at = std::fmod(time, length);
    const auto& keys = animation.keys;
    // Finds the first key later than `at`. With keys at 0, 1 and 3, a time of 1.5 lies between 1
    // and 3 and gives t = 0.25; if the clip loops, 7.5 wraps to the same place. Before the first
    // key or past the last, both ends are the same key, so the span is 0 and that key holds.
    auto next = std::upper_bound(keys.begin(), keys.end(), at,
                                 [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& after = next == keys.end() ? keys.back() : *next;
    const AnimationKey& before = next == keys.begin() ? keys.front() : *(next - 1);
    const float span = after.time - before.time;
    const float t = span > 0.f ? std::clamp((at - before.time) / span, 0.f, 1.f) : 0.f;
    pose.position = glm::mix(before.position, after.position, t);
    pose.rotation = Transform::fromEuler(glm::mix(before.rotation, after.rotation, t));
    pose.scale = glm::mix(before.scale, after.scale, t);
    if (before.colour && after.colour)
        pose.colour = mixColour(*before.colour, *after.colour, t);
    else
        pose.colour = before.colour ? before.colour : after.colour;
    return pose;
}

void AnimationPlayer::advance(float seconds) {
    if (current_ < 0 || !live_) return;
    const AnimationClip& playing = clips_[static_cast<std::size_t>(current_)];
    // A clip of no length or one followed by itself would hand over again and again.
    if (!playing.loop && playing.length() > 0.f && !playing.next.empty() && playing.next != playing.name &&
        currentTime_ + seconds >= playing.length() && indexOf(playing.next) >= 0) {
        crossFade(playing.next, kDefaultFadeSeconds);
        seconds = 0.f;  // the next clip starts from its beginning
    }
    currentTime_ += seconds;
    previousTime_ += seconds;
    fadeElapsed_ += seconds;
    Pose pose = sample(clips_[static_cast<std::size_t>(current_)], currentTime_);
    if (previous_ >= 0) {
        // Share of the incoming clip: 0.12 s into a 0.3 s fade it is 0.4. At 1 the outgoing clip
        // is dropped.
        const float weight = fadeSeconds_ > 0.f ? std::min(fadeElapsed_ / fadeSeconds_, 1.f) : 1.f;
        if (weight >= 1.f) {
            previous_ = -1;
        } else {
            const Pose from = sample(clips_[static_cast<std::size_t>(previous_)], previousTime_);
            pose.position = glm::mix(from.position, pose.position, weight);
            pose.rotation = glm::slerp(from.rotation, pose.rotation, weight);
            pose.scale = glm::mix(from.scale, pose.scale, weight);
            if (from.colour && pose.colour) pose.colour = mixColour(*from.colour, *pose.colour, weight);
        }
    }
    apply(pose);
}

void AnimationPlayer::apply(const Pose& pose) {
    Transform& transform = object().transform();
    // Swaps the old offset for the new one and so keeps what game code did in between: at 5 with
    // an offset of 1, a new offset of 1.5 gives 5.5; had the game moved the object to 7, 7.5.
    transform.setLocalPosition(transform.localPosition() - applied_.position + pose.position);
    // The old rotation was multiplied on the right, so its inverse must come first there to cancel
    // it; normalizing stops rounding errors from building up frame after frame.
    transform.setLocalRotation(
        glm::normalize(transform.localRotation() * glm::inverse(applied_.rotation) * pose.rotation));
    transform.setLocalScale(transform.localScale() * divideOrKeep(pose.scale, applied_.scale));
    if (pose.colour)
        if (auto* renderer = object().get<Look>()) renderer->colour = *pose.colour;
    applied_ = pose;
}

void AnimationPlayer::onAttached() {
    world().service<AnimationSystem>().add(*this);
}

void AnimationPlayer::onDetached() {
    if (auto* system = world().findService<AnimationSystem>()) system->remove(*this);
}

void AnimationPlayer::onLiveChanged(bool live) {
    live_ = live;
    // The named clips must be in place, and live_ set, before crossFade looks up the starting clip
    // and poses it.
    if (live) takeNamedClips();
    if (live && current_ < 0 && !clip.empty()) crossFade(clip, 0.f);
}

void AnimationSystem::simulate(World& /*world*/, float seconds) {
    if (!(seconds > 0.f)) return;
    // Posing runs no game code, so the list cannot change on the way.
    for (AnimationPlayer* player : players_)
        player->advance(seconds);
}

void AnimationSystem::remove(const AnimationPlayer& player) {
    players_.erase(std::remove(players_.begin(), players_.end(), &player), players_.end());
}

}  // namespace dash
