#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/arena/EnemySpawner.h"

namespace dash {
namespace {

constexpr float kDt = 1.f / 60.f;

/// A spawner with a bare enemy template, the character at z = -12 and a hidden wave sign; the
/// times at which enemies appear are written down frame by frame.
struct SpawnerFixture {
    World world;
    Object& character = world.create("MainCharacter");
    Object& enemy = world.create("Enemy");
    Object& sign = world.create("WaveSign");
    EnemySpawner& spawner = world.create("EnemySpawner").add<EnemySpawner>();
    std::vector<double> spawnedAt;
    std::size_t seen = 0;

    explicit SpawnerFixture(float startInterval) {
        character.transform().setPosition({7.f, 0.f, -12.f});
        enemy.setActive(false);
        TextLabel& label = sign.add<TextLabel>();
        sign.setActive(false);
        spawner.EnemyTemplate = enemy.ref();
        spawner.playerPosition = character.ref();
        spawner.waveSign = Ref<TextLabel>(label);
        spawner.waitSeconds = startInterval;
    }
    std::vector<Object*> enemies() const {
        std::vector<Object*> found;
        for (Object* object : world.objects())
            if (object->name() == "Enemy" && object->activeSelf()) found.push_back(object);
        return found;
    }
    /// Runs until `seconds` of game time since the start, noting each new enemy.
    void runTo(double seconds) {
        while (world.time() < seconds - 1e-9) {
            world.runFrame(kDt);
            const std::size_t now = enemies().size();
            for (; seen < now; ++seen)
                spawnedAt.push_back(world.time());
        }
    }
    /// The gaps between the enemies made after `from`.
    std::vector<double> gapsAfter(double from) const {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < spawnedAt.size(); ++i)
            if (spawnedAt[i - 1] >= from) gaps.push_back(spawnedAt[i] - spawnedAt[i - 1]);
        return gaps;
    }
};

TEST(EnemySpawner, FirstEnemyComesOneIntervalAfterStartUpAheadOfTheCharacter) {
    SpawnerFixture f(3.f);
    f.runTo(2.9);
    EXPECT_TRUE(f.enemies().empty());
    f.runTo(3.1);
    ASSERT_EQ(f.enemies().size(), 1u);
    const glm::vec3 at = f.enemies().front()->transform().position();
    EXPECT_EQ(at.y, EnemySpawner::kSpawnHeight);
    EXPECT_EQ(at.z, 38.f);
    EXPECT_GE(at.x, -30.f);
    EXPECT_LE(at.x, 29.f);
    // The interval shrinks by 0.03 a second from 3 and reaches the floor after about 33.3 s.
    EXPECT_NEAR(f.spawner.waitSeconds, 3.f - 0.03f * 3.1f, 1e-3f);
    f.runTo(33.2);
    EXPECT_FALSE(f.sign.activeSelf());
    f.runTo(33.5);
    EXPECT_TRUE(f.sign.activeSelf());
    EXPECT_EQ(f.spawner.waitSeconds, EnemySpawner::kWaveInterval);
}

TEST(EnemySpawner, AWaveShowsItsSignForItsLengthThenTheIntervalHoldsAtFour) {
    // At or below the floor from the start: the wave begins in the first frame, while the first wait,
    // begun with the start value, still ends 1.5 seconds in.
    SpawnerFixture f(1.5f);
    f.runTo(kDt * 1.5);
    EXPECT_TRUE(f.sign.activeSelf());
    f.runTo(8.0);
    EXPECT_TRUE(f.sign.activeSelf());
    ASSERT_FALSE(f.spawnedAt.empty());
    EXPECT_NEAR(f.spawnedAt.front(), 1.5, 1.5 * kDt);
    for (double gap : f.gapsAfter(1.4))
        EXPECT_NEAR(gap, 1.99, 1.5 * kDt);
    f.runTo(8.3);
    EXPECT_FALSE(f.sign.activeSelf());
    EXPECT_EQ(f.spawner.waitSeconds, 4.f);
    f.runTo(16.1);
    EXPECT_EQ(f.spawner.waitSeconds, 4.f) << "held through the hold";
    const std::vector<double> holdGaps = f.gapsAfter(9.0);
    ASSERT_FALSE(holdGaps.empty());
    for (double gap : holdGaps)
        EXPECT_NEAR(gap, 4.0, 1.5 * kDt);
    f.runTo(17.2);
    EXPECT_LT(f.spawner.waitSeconds, 4.f) << "and shrinks again after it";
}

TEST(EnemySpawner, FrozenTimeSpawnsNothingAndKeepsTheSignShown) {
    SpawnerFixture f(1.5f);
    f.runTo(0.5);
    f.world.setTimeScale(0.f);
    for (int i = 0; i < 600; ++i)
        f.world.runFrame(kDt);
    EXPECT_TRUE(f.enemies().empty());
    EXPECT_TRUE(f.sign.activeSelf());
    EXPECT_EQ(f.spawner.waitSeconds, EnemySpawner::kWaveInterval);
}

}  // namespace
}  // namespace dash
