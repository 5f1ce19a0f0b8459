/*
 * Plays sound sources through SDL_mixer, with clips synthesized in memory. open() gets a device
 * and its actual rate; play() maps a clip name to a cached chunk, starts it on a channel and notes
 * the pair in playing_. stop(), volumeNow() and update() work from that list, which holds
 * references instead of pointers so that a destroyed object is noticed. update() has to run
 * regularly, as it drops finished sounds and passes volume changes on. Until open() succeeds,
 * play(), stop() and update() do nothing.
 */
#include "hosts/desktop/MixerOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Object.h"
#include "hosts/desktop/HostMessage.h"
#include "hosts/desktop/Synth.h"

namespace dash {

namespace {

constexpr int kMixChannels = 32;

// ALSA's library writes its complaints about a missing card straight to the standard error; the one
// line we print says the same, so they are held back while the device opens.
class QuietErrors {
public:
    QuietErrors() {
#if defined(__unix__)
        // Text already buffered goes out to the real standard error before descriptor 2 is
        // redirected.
        std::fflush(stderr);
        saved_ = dup(2);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, 2);
            close(nowhere);
        }
#endif
    }
    ~QuietErrors() {
#if defined(__unix__)
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
#endif
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_ = -1;
};

bool openDevice() {
    const QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    // Balances the successful SDL_InitSubSystem, so that a second attempt starts the audio system
    // afresh with the hint open() sets.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

MixerOutput::~MixerOutput() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerOutput::open(std::string& note) {
    if (!openDevice()) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const std::string why = SDL_GetError();
        // No sound card (a server, a container): the dummy driver keeps every path running, silently.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!openDevice()) {
            note = "no sound device (" + why + ") and no dummy driver (" + SDL_GetError() +
                   "); the game is silent";
            return false;
        }
        note = "no sound device (" + why + "); playing silently on SDL's dummy driver";
    }
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    channels_ = std::max(channels_, 1);
    Mix_AllocateChannels(kMixChannels);
    open_ = true;
    // The music starts with the first scene: make it now rather than in the first frame.
    chunkOf({Voice::Music, 0});
    return true;
}

Mix_Chunk* MixerOutput::chunkFor(const std::string& clip) {
    if (const SoundAsset* sound = assets_ ? assets_->sound(clip) : nullptr) return chunkOf(*sound);
    // insert() reports true only for a name not seen before, so a missing clip is told once.
    if (assets_ && assets_->given && undeclared_.insert(clip).second)
        tell("the sound \"" + clip + "\" is not in the content's assets.json; playing a blip");
    return chunkOf({Voice::Blip, 0});
}

Mix_Chunk* MixerOutput::chunkOf(const SoundAsset& sound) {
    // Clips that sound alike share one buffer.
    const std::string key =
        std::to_string(static_cast<int>(sound.voice)) + "." + std::to_string(sound.variant);
    auto found = clips_.find(key);
    if (found != clips_.end()) return found->second.chunk;
    const std::vector<float> mono = synthesize(sound.voice, rate_, sound.variant);
    Clip made;
    made.samples.reserve(mono.size() * static_cast<std::size_t>(channels_));
    for (float sample : mono) {
        // Clamped first so that loud samples cannot wrap: 0.5 becomes 16384, and 1.7 becomes
        // 32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.f, 1.f) * 32767.f));
        for (int c = 0; c < channels_; ++c)
            made.samples.push_back(value);
    }
    // SDL_mixer does not copy these samples; the chunk points into them. They therefore stay in
    // clips_ beside it, and moving the vector into the map keeps its storage where it is. The
    // length is in bytes: 1000 mono samples on 2 channels make 4000.
    made.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made.samples.data()),
                                   static_cast<Uint32>(made.samples.size() * sizeof(std::int16_t)));
    return clips_.emplace(key, std::move(made)).first->second.chunk;
}

SoundSource* MixerOutput::find(const Playing& playing) {
    Object* object = playing.object.get();
    return object ? dynamic_cast<SoundSource*>(object->component(playing.source)) : nullptr;
}

int MixerOutput::volumeOf(const SoundSource& source) {
    // SDL_mixer's range ends at 128, so a volume of 0.5 gives 64.
    return source.mute() ? 0 : static_cast<int>(std::lround(source.volume() * MIX_MAX_VOLUME));
}

void MixerOutput::play(SoundSource& source) {
    if (!open_ || source.clip.empty()) return;
    // Playing again starts over, as a sound source does.
    stop(source);
    Mix_Chunk* chunk = chunkFor(source.clip);
    if (chunk == nullptr) return;
    const int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    // Negative when no channel is free, in which case the sound is dropped.
    if (channel < 0) return;
    Mix_Volume(channel, volumeOf(source));
    // A sound begun during a pause waits here for setPaused(false).
    if (paused_) Mix_Pause(channel);
    // Only we start sounds: a channel handed out again no longer belongs to its last source.
    std::erase_if(playing_, [&](const Playing& each) { return each.channel == channel; });
    playing_.push_back({source.object().ref(), source.id(), channel});
}

void MixerOutput::stop(SoundSource& source) {
    if (!open_) return;
    const ObjectRef object = source.attached() ? source.object().ref() : ObjectRef{};
    std::erase_if(playing_, [&](const Playing& each) {
        if (each.object != object || each.source != source.id()) return false;
        Mix_HaltChannel(each.channel);
        return true;
    });
}

// Gives 0 to 128, or -1 when the source is not sounding; passing -1 to Mix_Volume reads the level
// without changing it.
int MixerOutput::volumeNow(const SoundSource& source) const {
    if (!open_ || !source.attached()) return -1;
    for (const Playing& each : playing_)
        if (each.object == source.object().ref() && each.source == source.id() &&
            Mix_Playing(each.channel) != 0)
            return Mix_Volume(each.channel, -1);
    return -1;
}

void MixerOutput::setPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void MixerOutput::update() {
    if (!open_) return;
    std::erase_if(playing_, [](const Playing& each) {
        // A paused channel still counts as playing, so a pause does not lose its entry.
        if (Mix_Playing(each.channel) == 0) return true;
        const SoundSource* source = find(each);
        const bool live = source && source->enabled() && source->object().activeInHierarchy();
        if (!live) {
            Mix_HaltChannel(each.channel);
            return true;
        }
        Mix_Volume(each.channel, volumeOf(*source));
        return false;
    });
}

}  // namespace dash
