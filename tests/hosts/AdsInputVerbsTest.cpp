/*
 * Checks that script lines with the ads verb reach the simulated advertisements when they fall
 * due, and that an unknown word is refused while the text is still being parsed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/SimulatedAds.h"
#include "hosts/common/InputScript.h"

namespace dash {
namespace {

TEST(AdsInputVerbsTest, ScriptLinesSetFillAndEndTheAdvertisementOnScreen) {
    std::string error;
    auto script = InputScript::parse("0 ads nofill\n1 ads fill\n5 ads skip\n", "ads.txt", error);
    ASSERT_TRUE(script) << error;
    World world;
    SimulatedAds& ads = world.service<SimulatedAds>();
    ads.initialize("3456788", false);

    script->applyDue(world, 0.0);
    EXPECT_FALSE(ads.fill());
    script->applyDue(world, 1.0);
    EXPECT_TRUE(ads.fill());
    // Gives the service 40 frames of 0.1, about 4 seconds, before the show. The script does not
    // follow this clock: applyDue takes its time from the caller.
    for (int frame = 0; frame < 40; ++frame)
        world.runFrame(0.1f);
    ads.show("video");
    ASSERT_NE(ads.showing(), nullptr);
    script->applyDue(world, 5.0);
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_TRUE(script->done());
}

TEST(AdsInputVerbsTest, UnknownWordIsRefusedWithItsLine) {
    std::string error;
    EXPECT_FALSE(InputScript::parse("1 ads fill\n2 ads later\n", "ads.txt", error));
    // The good first line does not save the script: one bad line refuses it whole.
    EXPECT_NE(error.find("ads.txt:2"), std::string::npos) << error;
    EXPECT_NE(error.find("\"later\""), std::string::npos) << error;
}

}  // namespace
}  // namespace dash
