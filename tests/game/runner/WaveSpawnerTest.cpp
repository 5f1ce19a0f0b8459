/*
 * Runs the spawners for coins, money, boxes, obstacles, shields and gifts in a World frame by
 * frame and checks when copies appear, where they are placed and which template they come from.
 * Copies are found by the tag they share with their template. Each test sets the template, the
 * player reference and the interval before it runs a frame. Timing tests measure intervals in
 * world time, while the range and look tests set the interval to zero so that a short run yields
 * many random draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/runner/CoinManager.h"
#include "game/runner/GiftManager.h"
#include "game/runner/MisteryBoxManager.h"
#include "game/runner/MoneyManager.h"
#include "game/runner/ObstacleManager.h"
#include "game/runner/ShieldManager.h"
#include "game/runner/WaveSpawner.h"

namespace dash {
namespace {

class WaveSpawnerTest : public ::testing::Test {
protected:
    /// An inactive template, as the runner scene keeps them.
    Object& makeTemplate(const std::string& tag) {
        Object& pattern = world.create(tag + "Template");
        pattern.setTag(tag);
        pattern.setActive(false);
        return pattern;
    }

    /// The live copies with that tag (templates are inactive and so left out).
    std::vector<Object*> copies(const std::string& tag) const {
        std::vector<Object*> found;
        for (Object* each : world.objects())
            if (each->tag() == tag && each->activeSelf()) found.push_back(each);
        return found;
    }

    CoinManager& addCoinManager(float waitSeconds) {
        auto& spawner = world.create("CoinManager").add<CoinManager>();
        spawner.coinTemplate = makeTemplate("Coin").ref();
        spawner.playerPosition = player.ref();
        spawner.waitSeconds = waitSeconds;
        return spawner;
    }

    /// Runs frames of `dt` until `seconds` of game time have passed, noting when each copy appeared.
    std::vector<double> copyTimes(const std::string& tag, float dt, double seconds,
                                  const std::function<void(double)>& eachFrame = {}) {
        // Compares the number of live copies after each frame with the number seen so far, so a
        // copy's time is that of the end of its frame. Copies made before the call are already in
        // seen and are not reported. This relies on no copy vanishing meanwhile, as a loss would
        // hide a new one.
        std::vector<double> times;
        std::size_t seen = copies(tag).size();
        const double end = world.time() + seconds;
        while (world.time() < end) {
            world.runFrame(dt);
            if (eachFrame) eachFrame(world.time());
            const std::size_t now = copies(tag).size();
            EXPECT_LE(now, seen + 1) << "more than one copy in one frame at " << world.time();
            for (; seen < now; ++seen)
                times.push_back(world.time());
        }
        return times;
    }

    // Must stay declared before player: members are initialised in declaration order, and player
    // is bound to an object created in this world.
    World world;
    Object& player = world.create("Player");
};

TEST_F(WaveSpawnerTest, FirstCopyComesOneFullIntervalAfterStartThenOnePerInterval) {
    addCoinManager(1.f);
    // Frames of a quarter second are exact in binary: start-up at 0.25, copies at 1.25, 2.25, 3.25.
    const std::vector<double> times = copyTimes("Coin", 0.25f, 3.5);
    EXPECT_EQ(times, (std::vector<double>{1.25, 2.25, 3.25}));
}

TEST_F(WaveSpawnerTest, LoweredIntervalLetsTheCurrentWaitFinishAndAppliesFromTheNextOne) {
    CoinManager& spawner = addCoinManager(1.f);
    const float dt = 0.01f;
    const std::vector<double> times = copyTimes("Coin", dt, 2.0, [&](double now) {
        if (now >= 0.5 && spawner.waitSeconds == 1.f) spawner.waitSeconds = 0.2f;
    });
    // Copies at about 1.01, 1.21, 1.41, 1.61 and 1.81 fall inside the two seconds. The test stops
    // here if there are fewer, because times[0] is read next.
    ASSERT_GE(times.size(), 5u);
    EXPECT_NEAR(times[0], 1.0 + dt, 1.5 * dt);  // the wait under way keeps its full second
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.2, 1.5 * dt);
}

TEST_F(WaveSpawnerTest, ZeroOrNegativeIntervalMakesAtMostOneCopyPerFrame) {
    for (const float wait : {0.f, -1.f}) {
        SCOPED_TRACE(wait);
        World fresh;
        Object& pattern = fresh.create("CoinTemplate");
        pattern.setTag("Coin");
        auto& spawner = fresh.create("CoinManager").add<CoinManager>();
        spawner.coinTemplate = pattern.ref();
        spawner.playerPosition = fresh.create("Player").ref();
        spawner.waitSeconds = wait;
        // The template is left active here and carries the tag, so it counts as one from the first
        // frame. Starting from 0, the limit of before + 1 leaves no room for a copy in that frame.
        std::size_t before = 0;
        for (int frame = 0; frame < 20; ++frame) {
            fresh.runFrame(0.02f);
            std::size_t count = 0;
            for (Object* each : fresh.objects())
                count += each->tag() == "Coin" ? 1 : 0;
            EXPECT_LE(count, before + 1);
            before = count;
        }
        EXPECT_GE(before, 19u);  // one per frame after start-up (plus the template)
    }
}

TEST_F(WaveSpawnerTest, CopyIsShownAndPlacedFiftyAheadOfTheCharacterWhateverItsX) {
    addCoinManager(0.5f);
    player.transform().setPosition({7.f, 6.5f, 120.f});
    // With a 0.5 s wait and quarter-second frames, start-up comes at 0.25 and the first copy at
    // 0.75, in the third frame.
    world.runFrame(0.25f);
    world.runFrame(0.25f);
    world.runFrame(0.25f);
    const std::vector<Object*> made = copies("Coin");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->activeInHierarchy());
    EXPECT_FLOAT_EQ(made[0]->transform().position().z, 170.f);
    EXPECT_FLOAT_EQ(made[0]->transform().position().y, 6.5f);
}

// One row per spawner class: how to add it to a world, and the range of x and the fixed height its
// copies must have.
struct Member {
    const char* name;
    std::string tag;
    std::function<WaveSpawner&(World&, Object& player, Object& pattern)> add;
    float xMin;
    float xMax;
    float y;
};

// Taking the field as a member pointer lets one function serve classes that name their template
// field differently. The returned lambda sets a zero wait, and the reference it gives back is to
// the spawner living in the world passed in.
template <class T, ObjectRef T::*Pattern>
std::function<WaveSpawner&(World&, Object&, Object&)> adder() {
    return [](World& world, Object& player, Object& pattern) -> WaveSpawner& {
        T& spawner = world.create(std::string(T::kClassName)).template add<T>();
        spawner.*Pattern = pattern.ref();
        spawner.playerPosition = player.ref();
        spawner.waitSeconds = 0.f;
        return spawner;
    };
}

TEST_F(WaveSpawnerTest, EveryMemberPlacesWithinItsOwnRangeAndHeightOverManyDraws) {
    const std::vector<Member> members = {
        {"coin", "Coin", adder<CoinManager, &CoinManager::coinTemplate>(), -8.3f, 8.3f, 6.5f},
        {"money", "Money", adder<MoneyManager, &MoneyManager::moneyTemplate>(), -8.3f, 8.3f, 6.3f},
        {"box", "MisteryBox", adder<MisteryBoxManager, &MisteryBoxManager::misteryBoxTemplate>(), -8.3f, 8.3f,
         6.3f},
        {"obstacle", "Obstacle", adder<ObstacleManager, &ObstacleManager::obstacleTemplate>(), -6.5f, 6.f,
         6.5f},
        {"shield", "Shield", adder<ShieldManager, &ShieldManager::shieldTemplate>(), -8.3f, 8.3f, 6.88f},
    };
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        World fresh;
        Object& runner = fresh.create("Player");
        // The player stands off centre at x = -2, so a range measured from the player instead of
        // from zero would run past xMin. Its z of 10 gives the 60 expected below.
        runner.transform().setPosition({-2.f, 6.5f, 10.f});
        Object& pattern = fresh.create("Template");
        pattern.setTag(member.tag);
        pattern.setActive(false);
        member.add(fresh, runner, pattern);
        for (int frame = 0; frame < 1500; ++frame)
            fresh.runFrame(0.02f);
        // Each starts at the opposite end of the range, so the first copy within it sets both.
        // With no copies at all, the two closeness checks would fail too.
        float low = member.xMax;
        float high = member.xMin;
        int count = 0;
        for (Object* each : fresh.objects()) {
            if (each == &pattern || each->tag() != member.tag) continue;
            ++count;
            const glm::vec3 at = each->transform().position();
            low = std::min(low, at.x);
            high = std::max(high, at.x);
            EXPECT_FLOAT_EQ(at.y, member.y);
            EXPECT_FLOAT_EQ(at.z, 60.f);
            if (member.tag == "Obstacle") {
                const glm::vec3 scale = each->transform().localScale();
                EXPECT_GE(scale.x, 1.5f);
                EXPECT_LE(scale.x, 5.f);
                EXPECT_EQ(scale.y, 1.f);
                EXPECT_EQ(scale.z, 1.f);
            }
            if (member.tag == "Money") {
                EXPECT_EQ(each->transform().localScale(), glm::vec3(9.449301f, 9.863345f, 8.498993f));
                // Turned 88.288 degrees about x, then -184.475 about y: the bundle lies almost flat, its
                // top leaning 88.288 degrees from upright and facing 175.525 degrees round from +z.
                const glm::vec3 top = each->transform().rotation() * glm::vec3(0.f, 1.f, 0.f);
                EXPECT_NEAR(glm::degrees(std::acos(top.y)), 88.288f, 2e-3f);
                EXPECT_NEAR(glm::degrees(std::atan2(top.x, top.z)), 175.525f, 2e-3f);
            }
        }
        // With a zero wait, 1500 frames give about 1499 copies, one frame going to start-up.
        // Spread evenly over 16.6 units, about nine of them land within 0.1 of each end, which is
        // what the closeness checks below count on.
        EXPECT_GT(count, 1400);
        EXPECT_GE(low, member.xMin);
        EXPECT_LE(high, member.xMax);
        // Both ends are reached closely: the range is not narrower or shifted.
        EXPECT_LT(low, member.xMin + 0.1f);
        EXPECT_GT(high, member.xMax - 0.1f);
    }
}

TEST_F(WaveSpawnerTest, GiftsUseEachOfTheSixLooksAboutOneTimeInSix) {
    auto& spawner = world.create("GiftManager").add<GiftManager>();
    // Member pointers let a loop fill the six fields, and the tags Gift0 to Gift5 later tell which
    // template a copy came from.
    ObjectRef GiftManager::*looks[] = {&GiftManager::giftTemplate0, &GiftManager::giftTemplate1,
                                       &GiftManager::giftTemplate2, &GiftManager::giftTemplate3,
                                       &GiftManager::giftTemplate4, &GiftManager::giftTemplate5};
    for (int look = 0; look < 6; ++look)
        spawner.*looks[look] = makeTemplate("Gift" + std::to_string(look)).ref();
    spawner.playerPosition = player.ref();
    spawner.waitSeconds = 0.f;
    for (int frame = 0; frame < 3000; ++frame)
        world.runFrame(0.02f);
    for (int look = 0; look < 6; ++look) {
        const std::size_t made = copies("Gift" + std::to_string(look)).size();
        // An even choice gives about 500 of each with a standard deviation near 20, so 80 allows
        // almost four deviations.
        EXPECT_NEAR(static_cast<double>(made), 3000.0 / 6.0, 80.0) << "look " << look;
        // Avoids indexing an empty list; the check above has already failed in that case.
        if (!made) continue;
        EXPECT_FLOAT_EQ(copies("Gift" + std::to_string(look))[0]->transform().position().y, 6.1f);
    }
}

TEST_F(WaveSpawnerTest, SwitchedOffSpawnerAbandonsItsWaitAndSwitchedOnStartsAFreshWave) {
    CoinManager& spawner = addCoinManager(1.f);
    const std::vector<double> off = copyTimes("Coin", 0.25f, 0.5, {});  // start-up at 0.25, now at 0.5
    EXPECT_TRUE(off.empty());
    spawner.setEnabled(false);
    EXPECT_TRUE(copyTimes("Coin", 0.25f, 3.0).empty());  // the wait due at 1.25 never ends
    spawner.setEnabled(true);                            // at 3.5: next copy one interval later
    // Had the old wait resumed with its 0.75 s left, the copy would come at 4.25. The run ends at
    // 5.0, before the following copy at 5.5.
    EXPECT_EQ(copyTimes("Coin", 0.25f, 1.5), (std::vector<double>{4.5}));
}

}  // namespace
}  // namespace dash
