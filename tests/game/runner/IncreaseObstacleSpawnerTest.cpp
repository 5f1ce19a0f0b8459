/*
 * Checks how a trigger shortens the obstacle spawner's wait with each entry. The intervals are
 * compared as shortest float texts, because the rule depends on exact single-precision values and
 * rounding decides where the steps stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/runner/IncreaseObstacleSpawner.h"
#include "game/runner/ObstacleManager.h"

namespace dash {
namespace {

struct Sequence {
    float start;
    /// The interval after each entry, as the shortest text of the float.
    std::vector<std::string> after;
};

TEST(IncreaseObstacleSpawnerTest, EachEntryStepsTheIntervalInSinglePrecisionAndLogsIt) {
    // From 0.4 up an entry takes off 0.1, and exactly 0.3 drops to 0.25. Other values stay: 0.45
    // goes to 0.35 and rests there, while 1 drifts to 0.39999992, just under 0.4, and stops.
    const std::vector<Sequence> sequences = {
        {0.5f, {"0.4", "0.3", "0.25", "0.25"}},
        {0.4f, {"0.3", "0.25", "0.25"}},
        {0.45f, {"0.35", "0.35"}},
        {1.f, {"0.9", "0.79999995", "0.6999999", "0.5999999", "0.4999999", "0.39999992", "0.39999992"}},
        {0.25f, {"0.25"}},
        {0.2f, {"0.2"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.start);
        World world;
        auto& spawner = world.create("ObstacleManager").add<ObstacleManager>();
        spawner.setEnabled(false);  // no template: keep its wave from running
        spawner.waitSeconds = sequence.start;
        Behaviour& trigger = world.create("SpeedUp").add<IncreaseObstacleSpawner>();
        world.runFrame(0.02f);

        for (const std::string& expected : sequence.after) {
            // Taken before the entry, because the log line reports the interval the entry found,
            // not the one it leaves.
            const std::string before = numberText(spawner.waitSeconds);
            const std::size_t lines = world.logLines().size();
            trigger.onTriggerEntry(Contact{});
            EXPECT_EQ(numberText(spawner.waitSeconds), expected);
            ASSERT_EQ(world.logLines().size(), lines + 1);  // one line, changed or not
            EXPECT_EQ(world.logLines().back(), before);
        }
    }
}

TEST(IncreaseObstacleSpawnerTest, FromThreeTwentySevenStepsStopJustAboveThreeTenths) {
    World world;
    auto& spawner = world.create("ObstacleManager").add<ObstacleManager>();
    spawner.setEnabled(false);
    spawner.waitSeconds = 3.f;
    Behaviour& trigger = world.create("SpeedUp").add<IncreaseObstacleSpawner>();
    world.runFrame(0.02f);
    // Without rounding, 26 steps from 3 would land on 0.4. The drift leaves the value slightly
    // above, so one more step is taken.
    for (int entry = 0; entry < 26; ++entry)
        trigger.onTriggerEntry(Contact{});
    EXPECT_GT(spawner.waitSeconds, 0.4f);
    trigger.onTriggerEntry(Contact{});
    EXPECT_NEAR(spawner.waitSeconds, 0.3000006f, 5e-7f);
    // The miss matters: only an exact 0.3 would go on to 0.25, so from 3 the interval never gets
    // there.
    EXPECT_NE(spawner.waitSeconds, 0.3f);
    const float stopped = spawner.waitSeconds;
    for (int entry = 0; entry < 3; ++entry)
        trigger.onTriggerEntry(Contact{});
    EXPECT_EQ(spawner.waitSeconds, stopped);
}

}  // namespace
}  // namespace dash
