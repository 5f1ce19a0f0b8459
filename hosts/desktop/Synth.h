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
    Reload,
    GameOver,
    Music,
    NewBest,
    Purchase,
    Click,
    Blip
};

/// The voice for a clip name ("coin", "CoinCollect", "bg_music", ...); names that say nothing known get a
/// blip.
Voice voiceFor(std::string_view clipName);

/// Which of a voice's variants a clip name asks for: its trailing number ("enemy3" is 3), 0 without one.
int variantFor(std::string_view clipName);

/// One voice as mono samples in -1..1 at `sampleRate`; the music is a whole number of bars that loops
/// seamlessly. Variants of the enemy's arrival differ in pitch and growl (the arena has seven).
std::vector<float> synthesize(Voice voice, int sampleRate, int variant = 0);

}  // namespace dash
