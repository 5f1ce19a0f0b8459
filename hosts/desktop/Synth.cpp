/*
 * Makes the game's sounds from arithmetic, with no recordings. The requested voice picks a recipe,
 * which opens a track of fixed length, adds tones and noise bursts at given times, and finishes by
 * scaling the mix to a chosen peak. The result is mono float samples. Noise starts from a fixed
 * seed in each track, so the same voice, rate and variant give the same samples.
 */
#include "hosts/desktop/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace dash {

namespace {

constexpr float kPi = 3.14159265358979f;

// MIDI note 69 is 440 Hz and twelve steps double the pitch, so 81 gives 880 Hz.
float noteHz(int midi) {
    return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

// A small deterministic noise source: every run sounds the same.
class Noise {
public:
    // The unsigned state wraps at 32 bits by design. Its top 24 bits, which a float holds exactly,
    // are scaled to 0..2 and shifted, giving -1 up to just under 1.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// A buffer the voices are mixed into, with oscillators that keep their phase over a sweep.
class Track {
public:
    Track(int sampleRate, float seconds)
        : rate_(static_cast<float>(sampleRate)), samples_(static_cast<std::size_t>(seconds * rate_), 0.f) {}

    enum class Wave { Sine, Triangle, Square, Saw };

    /// A tone from `start` for `length` seconds sweeping `fromHz` -> `toHz`, with a short attack and
    /// an exponential decay of `decay` per second (0: held, then released at the end).
    void tone(float start, float length, float fromHz, float toHz, float gain, Wave wave, float decay = 0.f,
              float duty = 0.5f) {
        // Seconds become sample indexes. `start` must not be negative, as that has no defined
        // conversion to size_t. Whatever runs past the end of the track is cut off by the loop's
        // condition.
        const auto first = static_cast<std::size_t>(start * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        float phase = 0.f;
        // Short notes get proportionally shorter ramps: a 0.05 s tone keeps the 4 ms attack, but
        // its release shrinks from 30 ms to 15 ms.
        const float attack = std::min(0.004f, length * 0.25f);
        const float release = std::min(0.03f, length * 0.3f);
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / rate_;
            // Held notes skip the sweep's power: the music is made of thousands of them.
            const float hz = fromHz == toHz ? fromHz : fromHz * std::pow(toHz / fromHz, t / length);
            // The phase is summed step by step instead of being computed from hz * t, so a
            // changing pitch never makes the wave jump. It's kept in 0..1, one cycle. The sweep
            // moves by equal ratios, so both frequencies must be above 0: 150 to 42 Hz passes
            // about 79 Hz halfway.
            phase += hz / rate_;
            phase -= std::floor(phase);
            float value = 0.f;
            switch (wave) {
                case Wave::Sine:
                    value = std::sin(2.f * kPi * phase);
                    break;
                case Wave::Triangle:
                    // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
                    value = 4.f * std::abs(phase - 0.5f) - 1.f;
                    break;
                case Wave::Square:
                    // At 0.7 a square has about the same RMS level as a full sine (0.707), so
                    // gains compare between the two.
                    value = phase < duty ? 0.7f : -0.7f;
                    break;
                case Wave::Saw:
                    value = (2.f * phase - 1.f) * 0.7f;
                    break;
            }
            // The envelope starts at 0, and the release factor below brings it back towards 0 at
            // the end; a sudden step at either end would be heard as a click.
            float envelope = std::min(1.f, t / attack) * std::exp(-decay * t);
            envelope *= std::min(1.f, (length - t) / release);
            // Voices add up and may pass 1 here; finish() brings the sum back into range.
            samples_[first + i] += value * gain * envelope;
        }
    }

    /// A burst of noise, brightened (`bright` near 1) or dulled (near 0) by a one-pole filter.
    void noise(float start, float length, float gain, float decay, float bright) {
        const auto first = static_cast<std::size_t>(start * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        float low = 0.f;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / rate_;
            const float white = noise_.next();
            low += (white - low) * (1.f - bright * 0.97f);
            // Bright noise keeps what the low-pass took out; dull noise is the low-pass itself.
            const float value = bright > 0.5f ? white - low : low * 2.5f;
            // Noise has no attack ramp, so a burst hits at full level from its first sample and
            // fades over its last 10 ms at most.
            const float envelope =
                std::exp(-decay * t) * std::min(1.f, (length - t) / std::min(0.01f, length * 0.3f));
            samples_[first + i] += value * gain * envelope;
        }
    }

    /// A kick drum: a sine that drops from 150 Hz.
    void kick(float start, float gain) { tone(start, 0.22f, 150.f, 42.f, gain, Wave::Sine, 14.f); }

    // Scales the whole track so that its loudest sample reaches `peak`. The gains in the recipes
    // therefore set only the balance between voices, not the final loudness. A silent track is
    // left as it is, which avoids a division by zero.
    std::vector<float> finish(float peak) {
        float loudest = 0.f;
        for (float s : samples_)
            loudest = std::max(loudest, std::abs(s));
        if (loudest > 0.f)
            for (float& s : samples_)
                s = s * peak / loudest;
        // A member isn't moved out implicitly, hence the explicit move. The track is spent
        // afterwards, so this has to be the last call on it.
        return std::move(samples_);
    }

private:
    // Must stay declared before `samples_`: members are initialised in this order, and the
    // buffer's size is computed from the rate.
    float rate_;
    std::vector<float> samples_;
    Noise noise_;
};

using Wave = Track::Wave;

// A bubble closing round the character: a rising shimmer over a soft hum.
std::vector<float> shield(int rate) {
    // The hum glides up an octave while five sines enter 50 ms apart, each two semitones above the
    // one before and sweeping up five. The last ends at 0.5 s, inside the track.
    Track track(rate, 0.6f);
    track.tone(0.f, 0.55f, noteHz(60), noteHz(72), 0.25f, Wave::Triangle, 3.f);
    for (int i = 0; i < 5; ++i)
        track.tone(0.05f * static_cast<float>(i), 0.3f, noteHz(79 + 2 * i), noteHz(84 + 2 * i), 0.18f,
                   Wave::Sine, 8.f);
    return track.finish(0.6f);
}

// Two notes, the second a fourth higher with a quiet octave above it. It enters 5 ms before the
// first ends, so there's no gap between them.
std::vector<float> coin(int rate) {
    Track track(rate, 0.42f);
    track.tone(0.f, 0.07f, noteHz(83), noteHz(83), 0.5f, Wave::Square, 4.f, 0.25f);
    track.tone(0.065f, 0.35f, noteHz(88), noteHz(88), 0.5f, Wave::Square, 9.f, 0.25f);
    track.tone(0.065f, 0.35f, noteHz(100), noteHz(100), 0.15f, Wave::Sine, 12.f);
    return track.finish(0.7f);
}

// A click of noise and a falling square fill the first 80 ms, then an E major chord rings out with
// its root doubled an octave below.
std::vector<float> money(int rate) {
    Track track(rate, 0.75f);
    track.noise(0.f, 0.08f, 0.5f, 30.f, 0.9f);
    track.tone(0.f, 0.06f, 2600.f, 1800.f, 0.2f, Wave::Square, 20.f);
    for (int note : {88, 92, 95, 100})
        track.tone(0.08f, 0.65f, noteHz(note), noteHz(note), 0.3f, Wave::Sine, 5.f);
    track.tone(0.08f, 0.4f, noteHz(76), noteHz(76), 0.2f, Wave::Triangle, 7.f);
    return track.finish(0.75f);
}

// A C major arpeggio with 65 ms between notes that last 350 ms, so they ring over one another.
// Each has a quieter sine an octave up.
std::vector<float> gift(int rate) {
    Track track(rate, 0.7f);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        const float at = 0.065f * static_cast<float>(i);
        track.tone(at, 0.35f, noteHz(notes[i]), noteHz(notes[i]), 0.35f, Wave::Triangle, 7.f);
        track.tone(at, 0.3f, noteHz(notes[i] + 12), noteHz(notes[i] + 12), 0.12f, Wave::Sine, 10.f);
    }
    return track.finish(0.7f);
}

std::vector<float> misteryBox(int rate) {
    Track track(rate, 0.95f);
    // The riser climbs to six times its starting pitch and the chord enters at 0.42 s, before the
    // riser ends at 0.45 s, so the two join.
    track.tone(0.f, 0.45f, 220.f, 1320.f, 0.35f, Wave::Triangle, 1.f);
    track.noise(0.f, 0.45f, 0.08f, 2.f, 0.9f);
    for (int note : {79, 83, 86, 91})
        track.tone(0.42f, 0.5f, noteHz(note), noteHz(note), 0.25f, Wave::Sine, 5.f);
    return track.finish(0.7f);
}

std::vector<float> obstacle(int rate) {
    Track track(rate, 0.45f);
    track.tone(0.f, 0.4f, 110.f, 38.f, 0.9f, Wave::Sine, 8.f);
    track.noise(0.f, 0.25f, 0.6f, 18.f, 0.1f);
    track.tone(0.f, 0.12f, 220.f, 90.f, 0.25f, Wave::Square, 25.f);
    return track.finish(0.85f);
}

// A noise burst over a square that drops from 900 to 160 Hz within 0.14 s.
std::vector<float> shot(int rate) {
    Track track(rate, 0.2f);
    track.noise(0.f, 0.18f, 0.6f, 28.f, 0.9f);
    track.tone(0.f, 0.14f, 900.f, 160.f, 0.45f, Wave::Square, 18.f, 0.3f);
    return track.finish(0.7f);
}

// Any `variant` works: the double remainder folds -1 to 6 and 9 to 2, so variants seven apart
// sound alike.
std::vector<float> enemyArrival(int rate, int variant) {
    // Each variant a growl of its own: a step of the scale higher, rising or falling in turn.
    const int step = ((variant % 7) + 7) % 7;
    // Each step is two semitones: step 3 is six semitones up, about 88 Hz.
    const float base = 62.f * std::pow(2.f, static_cast<float>(step) * 2.f / 12.f);
    const float glide = step % 2 == 0 ? 2.f : 0.6f;
    const float length = 0.55f + 0.05f * static_cast<float>(step % 3);
    Track track(rate, length + 0.05f);
    track.tone(0.f, length, base, base * glide, 0.5f, Wave::Saw, 1.5f);
    // A second saw 1% higher drifts in and out of phase with the first, which makes the growl
    // rougher and thicker.
    track.tone(0.f, length, base * 1.01f, base * glide * 1.01f, 0.4f, Wave::Saw, 1.5f);
    track.noise(0.f, 0.5f, 0.15f, 4.f, 0.1f + 0.05f * static_cast<float>(step));
    return track.finish(0.7f);
}

std::vector<float> reload(int rate) {
    // Two clicks of a magazine going home.
    Track track(rate, 0.35f);
    track.noise(0.f, 0.04f, 0.7f, 60.f, 0.8f);
    track.tone(0.f, 0.05f, 1800.f, 900.f, 0.3f, Wave::Square, 40.f, 0.3f);
    // The second click starts at 0.18 s, well after the first has ended, so the two are heard
    // apart.
    track.noise(0.18f, 0.05f, 0.8f, 50.f, 0.9f);
    track.tone(0.18f, 0.08f, 1200.f, 500.f, 0.35f, Wave::Square, 30.f, 0.3f);
    return track.finish(0.7f);
}

std::vector<float> enemyDeath(int rate) {
    Track track(rate, 0.5f);
    // Falls to a tenth of its pitch, more than three octaves, with noise under the first 0.3 s.
    track.tone(0.f, 0.45f, 700.f, 70.f, 0.45f, Wave::Square, 5.f, 0.4f);
    track.noise(0.f, 0.3f, 0.4f, 12.f, 0.3f);
    return track.finish(0.75f);
}

std::vector<float> gameOver(int rate) {
    Track track(rate, 1.9f);
    // Four notes going down by semitones, each doubled an octave below.
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.28f * static_cast<float>(i);
        // The first three stop 20 ms before the next begins. The last is held and sags to 0.97 of
        // its pitch, about half a semitone; it ends at 1.79 s of the track's 1.9 s.
        const float length = i == 3 ? 0.95f : 0.26f;
        track.tone(at, length, noteHz(notes[i]), noteHz(notes[i]) * (i == 3 ? 0.97f : 1.f), 0.4f,
                   Wave::Square, i == 3 ? 1.8f : 3.f, 0.35f);
        track.tone(at, length, noteHz(notes[i] - 12), noteHz(notes[i] - 12), 0.25f, Wave::Triangle, 2.f);
    }
    return track.finish(0.7f);
}

// 8 bars at 112 beats a minute in C major (C G Am F, twice): bass, arpeggio, a little tune and drums.
// Every note ends inside the loop, so the last sample leads straight back into the first.
std::vector<float> music(int rate) {
    constexpr float kBeat = 60.f / 112.f;
    constexpr int kBars = 8;
    // 32 beats of about 0.536 s, so a loop of roughly 17.1 s. Changing the tempo or the bar count
    // changes the track's length with it.
    Track track(rate, kBeat * 4.f * kBars);
    // The root comes first in each chord, as the bass is taken from entry 0.
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}};
    // One row a bar, one entry for each eighth note; 0 is a rest.
    const int tune[8][8] = {{76, 0, 79, 0, 81, 79, 76, 0},  {74, 0, 0, 71, 74, 0, 79, 0},
                            {76, 0, 72, 0, 76, 77, 76, 0},  {72, 0, 74, 0, 69, 0, 0, 0},
                            {76, 0, 79, 0, 84, 0, 81, 79},  {79, 0, 74, 0, 71, 74, 0, 0},
                            {72, 76, 81, 0, 79, 76, 72, 0}, {77, 0, 76, 0, 74, 0, 72, 0}};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float barStart = kBeat * 4.f * static_cast<float>(bar);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = barStart + kBeat * 0.5f * static_cast<float>(eighth);
            // Two octaves under the root, moving up a fifth on the fourth and eighth eighths: over
            // C that's note 36, then 43.
            const int bass = chord[0] - 24 + (eighth % 4 == 3 ? 7 : 0);
            track.tone(at, kBeat * 0.45f, noteHz(bass), noteHz(bass), 0.42f, Wave::Triangle, 3.f);
            if (const int note = tune[bar][eighth]; note != 0)
                track.tone(at, kBeat * 0.48f, noteHz(note), noteHz(note), 0.16f, Wave::Square, 4.f, 0.25f);
        }
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const float at = barStart + kBeat * 0.25f * static_cast<float>(sixteenth);
            // Three chord notes cycle over sixteen steps, so the pattern shifts against the beat
            // and starts again at the root in the next bar.
            const int note = chord[static_cast<std::size_t>(sixteenth % 3)] + 12;
            track.tone(at, kBeat * 0.22f, noteHz(note), noteHz(note), 0.07f, Wave::Sine, 10.f);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float at = barStart + kBeat * static_cast<float>(beat);
            // Kick on the first and third beats, a noise hit on the second and fourth, and a short
            // tick halfway through each beat.
            if (beat % 2 == 0) track.kick(at, 0.55f);
            if (beat % 2 == 1) track.noise(at, 0.16f, 0.28f, 22.f, 0.6f);
            track.noise(at + kBeat * 0.5f, 0.05f, 0.1f, 60.f, 0.95f);
        }
    }
    // Quieter than most of the effects, whose peaks run from 0.6 to 0.85, so they stand out over
    // the music.
    return track.finish(0.5f);
}

// A rising fanfare: a run beat the best.
std::vector<float> newBest(int rate) {
    Track track(rate, 1.1f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.11f * static_cast<float>(i);
        // Three short notes lead up the chord to a held top note, which ends at 0.93 s, inside the
        // track.
        const float length = i == 3 ? 0.6f : 0.12f;
        track.tone(at, length, noteHz(notes[i]), noteHz(notes[i]), 0.38f, Wave::Square, i == 3 ? 3.f : 6.f,
                   0.3f);
        track.tone(at, length, noteHz(notes[i] + 12), noteHz(notes[i] + 12), 0.12f, Wave::Sine, 5.f);
    }
    return track.finish(0.7f);
}

// A till's ring: coins spent on a skin.
std::vector<float> purchase(int rate) {
    Track track(rate, 0.8f);
    track.noise(0.f, 0.05f, 0.4f, 40.f, 0.95f);
    // The second bell enters 80 ms after this one and seven semitones higher, with a triangle an
    // octave beneath it.
    track.tone(0.02f, 0.7f, noteHz(93), noteHz(93), 0.35f, Wave::Sine, 5.f);
    track.tone(0.1f, 0.6f, noteHz(100), noteHz(100), 0.3f, Wave::Sine, 5.f);
    track.tone(0.1f, 0.6f, noteHz(88), noteHz(88), 0.15f, Wave::Triangle, 6.f);
    return track.finish(0.7f);
}

// A short soft tick under a finger: a button took the press.
std::vector<float> click(int rate) {
    Track track(rate, 0.06f);
    // The steep decay leaves about 5% of the level after 50 ms, so the tick has died away by the
    // time it ends.
    track.tone(0.f, 0.05f, 1400.f, 900.f, 0.3f, Wave::Triangle, 60.f);
    return track.finish(0.5f);
}

std::vector<float> blip(int rate) {
    Track track(rate, 0.1f);
    track.tone(0.f, 0.09f, 660.f, 700.f, 0.4f, Wave::Sine, 25.f);
    return track.finish(0.5f);
}

}  // namespace

std::vector<float> synthesize(Voice voice, int sampleRate, int variant) {
    // A rate of 0 would divide by zero in the oscillators. The samples are made for the clamped
    // rate, so that's the rate they play at true pitch.
    const int rate = std::clamp(sampleRate, 8000, 192000);
    switch (voice) {
        case Voice::Coin:
            return coin(rate);
        case Voice::Money:
            return money(rate);
        case Voice::Gift:
            return gift(rate);
        case Voice::MisteryBox:
            return misteryBox(rate);
        case Voice::Obstacle:
            return obstacle(rate);
        case Voice::Shield:
            return shield(rate);
        case Voice::Shot:
            return shot(rate);
        case Voice::EnemyArrival:
            return enemyArrival(rate, variant);
        case Voice::Reload:
            return reload(rate);
        case Voice::EnemyDeath:
            return enemyDeath(rate);
        case Voice::GameOver:
            return gameOver(rate);
        case Voice::Music:
            return music(rate);
        case Voice::NewBest:
            return newBest(rate);
        case Voice::Purchase:
            return purchase(rate);
        case Voice::Click:
            return click(rate);
        case Voice::Blip:
            return blip(rate);
    }
    // Reached when `voice` holds a value that matches no case, such as one cast from an integer;
    // the caller still gets a sound.
    return blip(rate);
}

}  // namespace dash
