#pragma once

namespace dash {

class SoundSource;
class World;

/// The host's audio output, told of plays and stops as they happen.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(SoundSource& source) = 0;
    virtual void stop(SoundSource& source) = 0;
    /// Everything playing (the music too) pauses while the app is away, and goes on from there.
    virtual void setPaused(bool /*paused*/) {}
};

/// Where the world's sound sources send their plays, set by the host; without one the game is silent.
void setAudioOutput(World& world, AudioOutput* output);
/// The world's audio output, or nullptr.
AudioOutput* audioOutputOf(const World& world);

}  // namespace dash
