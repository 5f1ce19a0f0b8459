/*
 * Checks the lane planner in two ways. The first test feeds thousands of random tracks to the
 * quick search and to the one that scores every lane, and demands the same answer from both. The
 * second sets up one plain track by hand, where the sensible lane is known.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "game/runner/BotPlanner.h"

namespace dash::test {
namespace {

// A track as busy as a long run makes it: obstacles of every width, pickups of every kind, some behind
// the body, some beyond sight, the body anywhere across the track at any speed.
TrackView randomTrack(std::mt19937& random) {
    std::uniform_real_distribution<float> across(-9.f, 9.f);
    std::uniform_real_distribution<float> ahead(-3.f, 50.f);
    std::uniform_real_distribution<float> speed(0.f, 40.f);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> count(0, 80);
    TrackView view;
    view.x = across(random);
    view.forwardSpeed = speed(random);
    view.lateralSpeed = speed(random);
    // Two of the six equally likely draws give a shield, so about a third of the tracks have one.
    view.shielded = kind(random) < 2;
    for (int i = count(random); i > 0; --i) {
        TrackThing thing{static_cast<TrackThing::Kind>(kind(random))};
        thing.x = across(random);
        thing.ahead = ahead(random);
        // Gives half widths from 0.2 up to 0.2 + 9 / 3 = 3.2.
        thing.halfWidth = 0.2f + std::abs(across(random)) / 3.f;
        view.things.push_back(thing);
    }
    return view;
}

TEST(BotPlanner, ChoosesTheVeryLaneThatScoringEveryLaneChooses) {
    // The fixed seed makes a failing track number come up again on the next run.
    std::mt19937 random(23);
    std::uniform_real_distribution<float> previous(-10.f, 10.f);
    for (int track = 0; track < 20000; ++track) {
        const TrackView view = randomTrack(random);
        const float kept = previous(random);
        const float quick = chooseLane(view, kept);
        const float everyLane = chooseLaneScoringEveryLane(view, kept);
        // Comparing bits is stricter than comparing floats: 0 and -0 would count as different
        // here.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(quick), std::bit_cast<std::uint32_t>(everyLane))
            << "track " << track << ": " << quick << " against " << everyLane;
    }
}

TEST(BotPlanner, ShiftsAwayFromAnObstacleStraightAheadAndTowardsCoins) {
    TrackView view;
    view.forwardSpeed = 10.f;
    view.lateralSpeed = 8.f;
    view.things.push_back({TrackThing::Kind::Obstacle, 0.f, 12.f, 1.f});
    for (float ahead : {6.f, 9.f, 14.f})
        view.things.push_back({TrackThing::Kind::Coin, 4.f, ahead, 0.5f});
    const float chosen = chooseLane(view, 0.f);
    // The obstacle is centred on 0 with half width 1, so the lane must clear its edge by more than
    // 0.5 on either side. The coins at 4 then settle the side, between 3 and 5.
    EXPECT_GT(std::abs(chosen), 1.f + 0.5f);
    EXPECT_NEAR(chosen, 4.f, 1.f);
}

}  // namespace
}  // namespace dash::test
