/*
 * Drives a simulated advertisement service in 0.1 s frames and compares what it reports on two
 * channels: the lines a listener records from its callbacks, and the "ad." events that the world's
 * sink turns into text. The fixture connects both before a test calls initialize. The main course
 * is to initialize, run until the placements load, show one, end it and run a frame. State such as
 * showing() changes at the call, while the listener's lines wait for that frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/ads/AdsListener.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"

namespace dash {
namespace {

/// Writes every callback as one line, e.g. "finished rewardedVideo Skipped".
class Recorder : public AdsListener {
public:
    void onAdReady(std::string_view placement) override {
        heard.push_back("ready " + std::string(placement));
    }
    void onAdError(std::string_view message) override { heard.push_back("error " + std::string(message)); }
    void onAdStarted(std::string_view placement) override {
        heard.push_back("started " + std::string(placement));
    }
    void onAdFinished(std::string_view placement, AdResult result) override {
        heard.push_back("finished " + std::string(placement) + " " + std::string(adResultName(result)));
    }
    std::vector<std::string> heard;
};

/// Writes the ad events of the trace as lines, e.g. "ad.request placement=video ready=true".
class TraceLines : public EventSink {
public:
    void event(std::string_view name, std::initializer_list<TraceField> fields) override {
        // The sink serves the whole world; without this filter another event could take the front
        // or back line, which the tests read as advertisement events.
        if (!name.starts_with("ad.")) return;
        std::string line(name);
        for (const TraceField& field : fields) {
            line.append(" ").append(field.key).append("=");
            // Only text and true/false values are written. A field of another type still leaves
            // its key and an equals sign, with nothing after them.
            if (const auto* text = std::get_if<std::string>(&field.value)) line += *text;
            if (const auto* flag = std::get_if<bool>(&field.value)) line += *flag ? "true" : "false";
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

class SimulatedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setEventSink(&trace);
        ads.addListener(listener, world.create("Listener").ref());
    }
    // Steps whole frames of 0.1 s, adding 0.5 so that the cast rounds instead of cutting off: 0.6
    // gives 6.5 and so 6 frames, even if the product lands just under 6.
    void runSeconds(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame)
            world.runFrame(0.1f);
    }

    // Declared before ads, since members are initialised in this order and ads takes its reference
    // from this world.
    World world;
    TraceLines trace;
    Recorder listener;
    SimulatedAds& ads = world.service<SimulatedAds>();
};

TEST_F(SimulatedAdsTest, PlacementsLoadThenShowForTheirTimeInRealTimeAndReload) {
    EXPECT_EQ(&world.service<SimulatedAds>(), &ads);  // found, not added twice
    ads.initialize("3456788", true);
    runSeconds(SimulatedAds::kLoadSeconds - 0.5);
    EXPECT_FALSE(ads.isReady("video"));
    // Brings the total to 0.1 s past the loading time, so the two runs bracket the moment of
    // loading without fixing the exact frame.
    runSeconds(0.6);
    EXPECT_TRUE(ads.isReady("video"));
    EXPECT_TRUE(ads.isReady("rewardedVideo"));
    EXPECT_FALSE(ads.isReady("Video"));  // names are exact
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));

    listener.heard.clear();
    world.setTimeScale(0.f);  // a frozen game still plays its advertisements
    ads.show("rewardedVideo");
    EXPECT_TRUE(listener.heard.empty());  // callbacks come inside the frame, not from show
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_EQ(ads.showing()->placement, "rewardedVideo");
    EXPECT_TRUE(ads.showing()->rewarded);
    EXPECT_FALSE(ads.isReady("video"));  // one at a time
    world.runFrame(0.1f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started rewardedVideo"}));
    runSeconds(SimulatedAds::kShowSeconds - 1.0);
    // The start frame took 0.1 s and the run kShowSeconds - 1.0, which leaves 0.9. The time scale
    // is still 0, so the countdown must use real time; the tolerance allows for float rounding.
    EXPECT_NEAR(ads.showing()->secondsLeft, 0.9f, 1e-3f);
    runSeconds(1.0);
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_EQ(listener.heard.back(), "finished rewardedVideo Finished");
    // What the window tells the player once the card is gone: the reward came.
    ASSERT_NE(ads.lastEnded(), nullptr);
    EXPECT_TRUE(ads.lastEnded()->rewarded);
    EXPECT_EQ(ads.lastEnded()->result, AdResult::Finished);
    EXPECT_FALSE(ads.isReady("rewardedVideo"));
    runSeconds(SimulatedAds::kLoadSeconds + 0.1);
    EXPECT_TRUE(ads.isReady("rewardedVideo"));

    EXPECT_EQ(trace.lines.front(), "ad.init gameId=3456788 testMode=true");
    const std::vector<std::string> expected = {"ad.started placement=rewardedVideo",
                                               "ad.finished placement=rewardedVideo result=Finished"};
    std::vector<std::string> showLines;
    for (const std::string& line : trace.lines)
        if (!line.starts_with("ad.request") && !line.starts_with("ad.init")) showLines.push_back(line);
    EXPECT_EQ(showLines, expected);
    EXPECT_EQ(trace.lines.back(), "ad.request placement=rewardedVideo ready=true");
}

TEST_F(SimulatedAdsTest, ScriptedEndsReachTheListenerWithTheirResult) {
    ads.initialize("3456788", false);
    EXPECT_EQ(ads.lastEnded(), nullptr);
    for (const AdResult result : {AdResult::Skipped, AdResult::Failed, AdResult::Finished}) {
        runSeconds(SimulatedAds::kLoadSeconds + 0.1);
        ads.show("video");
        // Ends the show before a frame has run, so its start and its end are both still waiting;
        // the next single frame delivers them in that order.
        ads.finishCurrent(result);
        EXPECT_EQ(ads.showing(), nullptr);
        EXPECT_EQ(ads.lastEnded()->result, result);
        EXPECT_FALSE(ads.lastEnded()->rewarded);
        listener.heard.clear();
        world.runFrame(0.1f);
        EXPECT_EQ(listener.heard,
                  (std::vector<std::string>{"started video",
                                            "finished video " + std::string(adResultName(result))}));
    }
    runSeconds(SimulatedAds::kLoadSeconds + 0.1);
    ads.show("video");
    ads.closeEarly();
    world.runFrame(0.1f);
    EXPECT_EQ(listener.heard.back(), "finished video Skipped");
}

TEST_F(SimulatedAdsTest, NoFillEmptiesThePlacementsUntilFillReturns) {
    ads.initialize("3456788", false);
    ads.setFill(false);
    runSeconds(SimulatedAds::kLoadSeconds + 0.1);
    EXPECT_FALSE(ads.isReady("video"));
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_TRUE(listener.heard[0].starts_with("error ")) << listener.heard[0];

    // No second initialize is needed: the service tries the placements again by itself once fill
    // returns, within one loading time.
    ads.setFill(true);
    runSeconds(SimulatedAds::kLoadSeconds + 0.1);
    EXPECT_TRUE(ads.isReady("video"));
    ads.setFill(false);
    EXPECT_FALSE(ads.isReady("video"));  // what was loaded is gone at once

    listener.heard.clear();
    ads.show("video");  // not ready: an error, no show
    world.runFrame(0.1f);
    EXPECT_EQ(ads.showing(), nullptr);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard[0].starts_with("error ")) << listener.heard[0];
}

TEST_F(SimulatedAdsTest, ListenerWhoseObjectIsDestroyedIsNeverCalled) {
    Recorder gone;
    Object& owner = world.create("Gone");
    ads.addListener(gone, owner.ref());
    ads.initialize("3456788", false);
    world.destroy(owner);  // it never unregisters: the service's own check must hold
    runSeconds(SimulatedAds::kLoadSeconds + 0.1);
    EXPECT_TRUE(gone.heard.empty());
    // The fixture's own listener heard both placements become ready, so callbacks did go out, and
    // the destroyed owner is why the other one stayed silent.
    EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(SimulatedAdsTest, EmptyGameIdentifierIsReportedAndNothingLoads) {
    ads.initialize("", false);
    runSeconds(SimulatedAds::kLoadSeconds + 0.1);
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(ads.isReady("video"));
    // A single error, against two lines in the no-fill test: the fault is reported once, and
    // running on does not repeat it.
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard[0].starts_with("error ")) << listener.heard[0];
    EXPECT_NE(world.logLines().back().find("game identifier is empty"), std::string::npos);
}

}  // namespace
}  // namespace dash
