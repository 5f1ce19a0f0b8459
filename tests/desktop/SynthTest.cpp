#if defined(DASH_HAS_DESKTOP)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hosts/desktop/Synth.h"

namespace dash {

namespace {

TEST(SynthTest, EveryVoiceIsAudibleShortAndInRange) {
    for (int rate : {22050, 44100, 48000})
        for (int v = 0; v <= static_cast<int>(Voice::Blip); ++v) {
            const auto voice = static_cast<Voice>(v);
            const std::vector<float> samples = synthesize(voice, rate);
            ASSERT_FALSE(samples.empty()) << v;
            float peak = 0.f;
            for (float s : samples) {
                ASSERT_TRUE(std::isfinite(s)) << v;
                peak = std::max(peak, std::abs(s));
            }
            EXPECT_GT(peak, 0.3f) << "voice " << v << " is too quiet";
            EXPECT_LE(peak, 1.f) << "voice " << v << " clips";
            // Only the music is long; an effect that rings on would pile up with the next one.
            if (voice != Voice::Music) {
                EXPECT_LT(samples.size(), static_cast<std::size_t>(rate * 2)) << v;
            }
        }
}

TEST(SynthTest, TheSevenArrivalVoicesSoundDifferent) {
    std::vector<std::vector<float>> voices;
    for (int variant = 1; variant <= 7; ++variant)
        voices.push_back(synthesize(Voice::EnemyArrival, 22050, variant));
    for (std::size_t a = 0; a < voices.size(); ++a)
        for (std::size_t b = a + 1; b < voices.size(); ++b)
            EXPECT_NE(voices[a], voices[b]) << a + 1 << " and " << b + 1;
}

TEST(SynthTest, MusicLoopsOnWholeBarsWithoutAClick) {
    const int rate = 44100;
    const std::vector<float> music = synthesize(Voice::Music, rate);
    // Eight bars of four beats at 112 beats a minute.
    const double seconds = 8 * 4 * 60.0 / 112.0;
    EXPECT_NEAR(static_cast<double>(music.size()), seconds * rate, 2.0);
    // Every note has ended before the loop's end and starts from silence: the seam is quiet.
    EXPECT_LT(std::abs(music.front()), 0.01f);
    EXPECT_LT(std::abs(music.back()), 0.01f);
}

}  // namespace

}  // namespace dash

#endif
