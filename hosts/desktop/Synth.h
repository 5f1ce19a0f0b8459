#pragma once

#include <vector>

#include "engine/audio/Voice.h"

namespace dash {

/// One voice as mono samples in -1..1 at `sampleRate`; the music is a whole number of bars that loops
/// seamlessly. Variants of the enemy's arrival differ in pitch and growl (the arena has seven).
std::vector<float> synthesize(Voice voice, int sampleRate, int variant = 0);

}  // namespace dash
