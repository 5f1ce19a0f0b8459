#pragma once

#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Registration.h"

namespace dash {

/// Something that plays a sound clip; the host's audio output makes it heard.
class SoundSource : public Component {
    DASH_COMPONENT(SoundSource, Component)

    std::string clip;
    bool loop = false;
    /// Starts playing as soon as the object is live.
    bool playOnStart = false;
    /// Plays every time the object becomes live (shown), not only the first.
    bool playWhenShown = false;

    static void describe(Fields<SoundSource>& f) {
        f("clip", &SoundSource::clip)("loop", &SoundSource::loop)("playOnStart", &SoundSource::playOnStart)(
            "playWhenShown", &SoundSource::playWhenShown)("volume", &SoundSource::volume_)(
            "mute", &SoundSource::mute_);
    }

    /// Plays the clip from its start; shows in the trace.
    void play();
    void stop();
    bool playing() const { return playing_; }
    /// How many times play() was called; lets a host notice every new play.
    unsigned playCount() const { return playCount_; }

    float volume() const { return volume_; }
    /// 0 is silent, 1 full; clamped.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }

protected:
    void onLiveChanged(bool live) override;

private:
    float volume_ = 1.f;
    bool mute_ = false;
    bool playing_ = false;
    bool startedOnce_ = false;
    unsigned playCount_ = 0;
};

}  // namespace dash
