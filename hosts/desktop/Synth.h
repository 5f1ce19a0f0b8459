#pragma once

#include <string_view>
#include <vector>

namespace dash {

/// The sounds our synthesizer makes; a clip name picks one by what it says.
enum class Voice {
    Coin,
    Money,
    Gift,
    MisteryBox,
    Obstacle,
    Shield,
    Shot,
    EnemyArrival,
    EnemyDeath,
    GameOver,
    Music,
    Blip
};

/// The voice for a clip name ("coin", "CoinCollect", "bg_music", ...); names that say nothing known get a
/// blip.
Voice voiceFor(std::string_view clipName);

/// One voice as mono samples in -1..1 at `sampleRate`; the music is a whole number of bars that loops
/// seamlessly.
std::vector<float> synthesize(Voice voice, int sampleRate);

}  // namespace dash
