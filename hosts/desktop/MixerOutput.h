#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/AssetManifest.h"

struct Mix_Chunk;

namespace dash {

class World;

/// The world's audio output on SDL2_mixer: each play of a sound source starts its clip (the voice the
/// content's asset manifest gives it, made by our synthesizer) on a free channel; every frame the source's
/// mute and volume are applied, and a source that is gone or switched off falls silent. Music lives on a
/// persistent object, so it plays on through scene loads.
class MixerOutput final : public AudioOutput {
public:
    MixerOutput() = default;
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    /// Opens the sound device, or SDL's dummy driver when none opens (then `note` says why, in one line).
    /// False: no audio at all, the game runs silent.
    bool open(std::string& note);
    bool isOpen() const { return open_; }
    /// What each clip is (it must outlive the output); a clip it does not declare, or any clip before it is
    /// given, plays as a blip.
    void setAssets(const AssetManifest& assets) { assets_ = &assets; }

    void play(SoundSource& source) override;
    void stop(SoundSource& source) override;
    /// Pauses every channel where it is (the app left the screen), or lets them go on.
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }
    /// Once a frame, after the world's frame.
    void update();
    /// How many sounds are playing now.
    int playingCount() const { return static_cast<int>(playing_.size()); }
    /// The mixer's volume (0..128) for the source's sound now, or -1 when it is not playing.
    int volumeNow(const SoundSource& source) const;

private:
    struct Clip {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    struct Playing {
        ObjectRef object;
        ComponentId source = 0;
        int channel = -1;
    };

    Mix_Chunk* chunkFor(const std::string& clip);
    Mix_Chunk* chunkOf(const SoundAsset& sound);
    static SoundSource* find(const Playing& playing);
    static int volumeOf(const SoundSource& source);

    bool open_ = false;
    bool paused_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    const AssetManifest* assets_ = nullptr;
    std::set<std::string, std::less<>> undeclared_;
    std::map<std::string, Clip> clips_;
    std::vector<Playing> playing_;
};

}  // namespace dash
