#include "engine/audio/AudioOutput.h"

#include "engine/core/World.h"

namespace dash {

namespace {
// The world's hold on the host's output: the host owns the output and takes it back before it goes.
struct WorldAudio {
    AudioOutput* output = nullptr;
};
}  // namespace

void setAudioOutput(World& world, AudioOutput* output) {
    world.service<WorldAudio>().output = output;
}

AudioOutput* audioOutputOf(const World& world) {
    const WorldAudio* audio = world.findService<WorldAudio>();
    return audio ? audio->output : nullptr;
}

}  // namespace dash
