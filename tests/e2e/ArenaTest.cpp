// The arena as a player meets it: the real scene files, the headless session, real physics and the
// simulated advertising service, with a fresh store in a temporary directory.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/look/Camera.h"
#include "engine/look/LiveCameras.h"
#include "engine/look/Look.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/arena/EnemyFollow.h"
#include "game/arena/EnemyHealth.h"
#include "game/arena/GiftSpawner.h"
#include "game/arena/Shooting.h"
#include "game/common/CheckRules.h"
#include "game/runner/Bot.h"
#include "hosts/common/Session.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

using test::kContent;

/// The content with the arena scene changed by `edit`, checked.
std::vector<std::string> checkEditedArena(const test::TempDir& dir,
                                          const std::function<void(nlohmann::json&)>& edit) {
    // Edits go to a copy in the caller's temporary directory, so the real content stays as it is.
    // Each call needs a directory of its own, because a plain recursive copy fails on files that
    // already exist.
    const std::filesystem::path copy = dir.path() / "content";
    std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
    nlohmann::json scene;
    // The unnamed stream closes at the end of this statement, before the same file is opened again
    // for writing.
    std::ifstream(copy / "scenes" / "Arena.json") >> scene;
    edit(scene);
    // This stream closes at its semicolon too, which flushes the whole scene to disk before the
    // checker reads it.
    std::ofstream(copy / "scenes" / "Arena.json") << scene.dump();
    return checkContent(copy, gameCheckRules());
}

// The first object with this name, as a reference into `scene`, so that a change made through it
// changes the document that gets written back.
nlohmann::json& objectNamed(nlohmann::json& scene, std::string_view name) {
    for (nlohmann::json& object : scene["objects"])
        if (object["name"] == name) return object;
    // A name that is not in the scene ends the test here, rather than letting an edit change
    // nothing and leave the checker with no fault to find.
    throw std::runtime_error("no object " + std::string(name));
}

// Each case breaks one thing in an otherwise sound arena and expects the checker to report that
// one fault and no other.
TEST(ArenaContent, TheCheckerHoldsTheArenaToWhatItsBehavioursLookUp) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* fault;
    };
    // An edit must cause a single fault. Renaming "+10" leaves the object in place but breaks the
    // lookup by name, and emptying Gift7's components keeps the object that entry 7 points at
    // while taking away what makes it a gift.
    const Case cases[] = {
        {"an amount label missing", [](nlohmann::json& s) { objectNamed(s, "+10")["name"] = "+11"; },
         "CollectMoney shows its amount on a child \"+10\" of \"Canvas\", but there is none"},
        {"the wave sign shown", [](nlohmann::json& s) { objectNamed(s, "WaveSign")["active"] = true; },
         "which starts shown; it must start hidden"},
        {"a gift that cannot open",
         [](nlohmann::json& s) { objectNamed(s, "Gift7")["components"] = nlohmann::json::array(); },
         "field \"giftTemplates\" entry 7 points at object"},
        {"a gift template left out",
         [](nlohmann::json& s) {
             // Erasing an array element closes the gap, so the list drops from 20 entries to 19
             // instead of keeping an empty one in the middle.
             for (nlohmann::json& component : objectNamed(s, "Enemy")["components"])
                 if (component["class"] == "GiftSpawner") component["fields"]["giftTemplates"].erase(3);
         },
         "field \"giftTemplates\" has 19 entries, not 20"},
        {"no coin label", [](nlohmann::json& s) { objectNamed(s, "Coins")["name"] = "Coin total"; },
         "CollectMoney looks up an object named \"Coins\""},
    };
    // The unedited copy has to pass, or a fault of the content itself would be mixed into the
    // count of every case below.
    test::TempDir clean;
    EXPECT_TRUE(checkEditedArena(clean, [](nlohmann::json&) {}).empty());
    for (const Case& c : cases) {
        // A new directory for each case, so no edit carries over into the next and the copy finds
        // no files in its way.
        test::TempDir dir;
        const std::vector<std::string> faults = checkEditedArena(dir, c.edit);
        // Exactly one fault is asked for: none means the checker missed the edit, more means one
        // mistake is reported several times. It also makes front() below valid.
        ASSERT_EQ(faults.size(), 1u) << c.what;
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.what << ": " << faults.front();
    }
}

// The arena with helpers to stage a fight. A test calls open first, since the other helpers need
// its world, then places copies of the scene's own templates, fires, and lets game time pass
// before it looks at the outcome.
class ArenaGame : public test::GameSession {
protected:
    /// Opens the game at the arena, reached through the main menu, and runs its first frame there.
    /// Without `keepSpawner`, the arena's own enemies are kept out of the way of a test's.
    void open(const std::function<void(SqliteStore&)>& before = {}, bool keepSpawner = false) {
        openAt("Arena", before);
        // A fatal assertion returns only from the helper it is in, so a failed opening would
        // otherwise carry on here and look for the spawner in a world that may not be there.
        if (!HasFatalFailure() && !keepSpawner) world().destroy(*world().find("EnemySpawner"));
    }

    // Objects of this name that are active along with all their parents, which leaves out the
    // hidden template that shares the name. The pointers last only as long as the objects, so ask
    // again after time has passed.
    std::vector<Object*> live(std::string_view name) {
        std::vector<Object*> found;
        for (Object* object : world().objects())
            if (object->name() == name && object->activeInHierarchy()) found.push_back(object);
        return found;
    }
    Object& character() { return *world().find("MainCharacter"); }
    unsigned plays(std::string_view soundObject) {
        return named(soundObject)->get<SoundSource>()->playCount();
    }

    /// A copy of a template, placed and shown, as its spawner would make it.
    Object& place(std::string_view templateName, glm::vec3 at) {
        // ASSERT works only in functions that return void, so this is an EXPECT, and it puts the
        // name of the missing template in the report.
        Object* pattern = named(templateName);
        EXPECT_NE(pattern, nullptr) << templateName;
        Object& made = world().copy(*pattern);
        // Placed first and shown second, so that the copy is never active at its template's
        // position. The template is hidden, hence the explicit setActive.
        made.transform().setPosition(at);
        made.setActive(true);
        return made;
    }
    /// A copy of the enemy that does not chase: it stands where it is put, as a dying one does.
    Object& placeStill(glm::vec3 at) {
        // Both parts have to go: EnemyFollow picks the destination and NavAgent walks to it. The
        // enemy can still be shot and still counts as a touch, but EnemyFollow switched off also
        // reads as dying to the arrows at the screen's edge.
        Object& enemy = place("Enemy", at);
        enemy.get<EnemyFollow>()->setEnabled(false);
        enemy.get<NavAgent>()->setEnabled(false);
        return enemy;
    }
    /// One pair from the fire control, as a tap on it fires.
    void fire() { world().find("FireButton")->get<Button>()->click(); }
    /// The right gun's line of fire runs along +z at this x.
    float rightLane() { return world().find("RightBulletStart")->transform().position().x; }
};

// A game played for a while (enemies walk in and die, money lies about, the character is chased), then
// RESTART and a way back through the menu: the arena walks the surface it had, never one made again.
TEST_F(ArenaGame, APlayedArenaLoadsAgainOnTheSurfaceItHad) {
    // The spawner stays here, since the enemies that walk in are part of what the surface has to
    // outlast.
    open({}, true);
    const std::unique_ptr<Bot> bot = makeBot(world(), 7);
    for (int i = 0; i < 12 * 60; ++i) {
        // The bot acts before the frame, so that what it does is taken up by the frame that
        // follows. 12 * 60 makes 720 frames in all.
        bot->beforeFrame(world());
        frames(1);
    }
    // Fetched once and read again after every load below: the service belongs to the world and not
    // to the scene, which is how a surface can be kept at all.
    Navigation& navigation = world().service<Navigation>();
    const int polygons = navigation.polygonCount();
    // "Arena" loads the scene straight over itself, as RESTART does; "MainMenu" leaves it first
    // and then comes back.
    for (const std::string via : {"Arena", "MainMenu"}) {
        loadScene(world(), via);
        frames(2);
        if (via != "Arena") {
            loadScene(world(), "Arena");
            frames(2);
        }
        // Without this the figures below could be those of another scene.
        ASSERT_EQ(world().sceneName(), "Arena");
        // A surface made again would show as a second one kept.
        EXPECT_EQ(navigation.surfacesKept(), 1u) << via;
        EXPECT_EQ(navigation.polygonCount(), polygons) << via;
    }
}

TEST_F(ArenaGame, StartsWithTheTotalShownAndTheFirstEnemyOneIntervalLater) {
    open([](SqliteStore& store) { store.writeInt("Coins", 42); }, true);
    EXPECT_EQ(text("Coins"), "Coins : 42");
    EXPECT_EQ(plays("ReloadSound"), 1u);
    EXPECT_FALSE(shown("WaveSign"));
    EXPECT_FALSE(shown("GameOverMenu"));
    // The clock is read after the arena's first frame, in which the wait began, so the 2.5 frames
    // of tolerance below cover the rounding to whole frames at both ends.
    const double startedAt = world().time();
    ASSERT_TRUE(runUntil([&] { return !live("Enemy").empty(); }, 4.0));
    // The scene's start interval is 3 seconds, and the wait began at the spawner's start-up.
    EXPECT_NEAR(world().time() - startedAt, 3.0, 2.5 * kDt);
    const glm::vec3 at = live("Enemy").front()->transform().position();
    // The x varies from enemy to enemy, so only its range is checked, while z is always 50 ahead
    // of the character.
    EXPECT_GE(at.x, -30.f);
    EXPECT_LE(at.x, 29.f);
    EXPECT_NEAR(at.z, character().transform().position().z + 50.f, 0.5f);
}

TEST_F(ArenaGame, TheTenthHitKillsOnceAndTheGiftComesTwoSecondsLater) {
    open();
    Object& enemy = placeStill({rightLane(), 0.29f, 6.f});
    // The enemy is destroyed later in this test, after which the plain reference must not be
    // touched; the ObjectRef can still be asked whether it is alive.
    const ObjectRef enemyRef = enemy.ref();
    std::vector<float> reported;
    enemy.get<EnemyHealth>()->OnHealthPctChanged.subscribe([&](float pct) { reported.push_back(pct); });
    // Gives the new copy one frame to start up before anything hits it.
    frames(1);
    // The first hit, and the bar over the enemy sliding to it over half a second.
    fire();
    ASSERT_TRUE(runUntil([&] { return !reported.empty(); }, 0.5));
    const Image& fill = *enemy.child("HealthBar")->child("HealthBarFill")->get<Image>();
    // The bar slides from 1 to 0.9 in half a second, so after a quarter it stands halfway, at
    // 0.95. One frame is taken off because the frame that reported the hit was already the first
    // of the slide.
    run(0.25 - kDt);
    EXPECT_NEAR(fill.fillAmount(), 0.95f, 0.01f);
    run(0.25);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.9f);
    for (int shot = 1; shot < 12; ++shot) {
        fire();
        run(0.2);
        // The first pair was fired before the loop, so shot 9 is the tenth hit: 1 - 10 * 0.1 = 0.
        if (shot == 9) {
            ASSERT_TRUE(enemyRef.alive()) << "dying for two seconds";
            // One of the three confetti objects is shown and it may be any of them, hence the sum.
            EXPECT_EQ(live("Confetti1").size() + live("Confetti2").size() + live("Confetti3").size(), 1u);
            EXPECT_EQ(plays("EnemyDeathSound"), 1u);
        }
    }
    run(0.2);
    ASSERT_EQ(reported.size(), 12u) << "one report per hit, the hits after death included";
    EXPECT_FLOAT_EQ(reported[0], 0.9f);
    EXPECT_FLOAT_EQ(reported[8], 0.1f);
    EXPECT_FLOAT_EQ(reported[9], 0.f);
    // Health is not held at zero: twelve hits of 0.1 from 1 give -0.2. The single death sound
    // shows that the two late hits do not kill again.
    EXPECT_FLOAT_EQ(reported[11], -0.2f);
    EXPECT_EQ(plays("EnemyDeathSound"), 1u) << "one death";

    std::vector<Object*> gifts;
    // At most 0.8 s have passed since the tenth hit, four runs of 0.2, so some 1.2 s of the two
    // seconds are left and the limit of 2.0 is enough.
    ASSERT_TRUE(runUntil(
        [&] {
            // The condition is tried again and again, so the list starts empty each time. Gifts
            // are found by tag because any of the templates, each with its own name, may have been
            // chosen.
            gifts.clear();
            for (Object* object : world().objects())
                if (object->tag() == "Gift" && object->activeInHierarchy()) gifts.push_back(object);
            return !gifts.empty();
        },
        2.0));
    EXPECT_FALSE(enemyRef.alive()) << "gone in the frame its gift came";
    ASSERT_EQ(gifts.size(), 1u) << "one gift";
    Object& gift = *gifts.front();
    EXPECT_EQ(gift.transform().localScale(), GiftSpawner::kGiftScale);
    EXPECT_EQ(gift.get<RigidBody>()->mass(), GiftSpawner::kGiftMass);
    EXPECT_FALSE(gift.get<BoxCollider>()->isTrigger());
    // The height in the frame the gift appears, against which the hop is measured.
    const float dropY = gift.transform().position().y;
    run(0.15);
    EXPECT_GT(gift.transform().position().y, dropY + 0.1f) << "it hops";
    run(2.0);
    EXPECT_NEAR(gift.transform().position().y, 0.f, 0.1f) << "and lands on the ground";
}

TEST_F(ArenaGame, AnEnemysBarTurnsItsBackToTheCameraWhicheverWayTheEnemyFaces) {
    open();
    Object& enemy = placeStill({4.f, 0.29f, 9.f});
    const Object& bar = *enemy.child("HealthBar");
    for (float turn : {0.f, 70.f, 200.f}) {
        enemy.transform().rotate({0.f, 1.f, 0.f}, turn);
        // The bar is turned back to the camera during a frame, so one has to run after each turn.
        frames(1);
        // A dot product above 0.999 allows about 2.5 degrees between the bar's back and the line
        // to the camera.
        const glm::vec3 toCamera =
            glm::normalize(mainCamera(world())->object().transform().position() - bar.transform().position());
        EXPECT_GT(glm::dot(-bar.transform().forward(), toCamera), 0.999f) << turn;
    }
}

TEST_F(ArenaGame, ABulletPassingThroughTwoEnemiesWoundsBoth) {
    open();
    // Both stand in the right gun's lane, one behind the other. The pair's other bullet misses
    // them, so exactly one hit each means that a single bullet wounded both.
    Object& near = placeStill({rightLane(), 0.29f, 5.f});
    Object& far = placeStill({rightLane(), 0.29f, 9.f});
    int nearHits = 0, farHits = 0;
    near.get<EnemyHealth>()->OnHealthPctChanged.subscribe([&](float) { ++nearHits; });
    far.get<EnemyHealth>()->OnHealthPctChanged.subscribe([&](float) { ++farHits; });
    frames(1);
    fire();
    run(0.5);
    EXPECT_EQ(nearHits, 1);
    EXPECT_EQ(farHits, 1);
}

TEST_F(ArenaGame, AShotGiftTurnsIntoMoneyThatPaysOnlyAfterASecond) {
    open([](SqliteStore& store) { store.writeInt("Coins", 100); });
    Object& gift = place("Gift3", {rightLane(), 0.f, 5.f});
    // place copies the bare template, so the test adds what a gift needs here: the spawner's scale
    // and a box for the bullets to hit.
    gift.transform().setLocalScale(GiftSpawner::kGiftScale);
    gift.add<BoxCollider>();
    const ObjectRef giftRef = gift.ref();
    frames(1);
    fire();
    ASSERT_TRUE(runUntil([&] { return !giftRef.alive(); }, 0.5));
    // A gift may turn into either value, so both names are counted, and the test works with
    // whichever came.
    const std::size_t moneys = live("Money25").size() + live("Money10").size();
    ASSERT_EQ(moneys, 1u) << "one money, though both bullets of the pair went through";
    Object& money = live("Money25").empty() ? *live("Money10").front() : *live("Money25").front();
    const ObjectRef moneyRef = money.ref();
    fire();  // within its first second: nothing
    run(0.5);
    EXPECT_EQ(stored("Coins"), 100);
    // 0.5 + 0.6 = 1.1 s since the money appeared, just past the second in which it cannot be hit.
    run(0.6);
    fire();
    run(0.3);
    const int value = money.name() == "Money25" ? 25 : 10;
    EXPECT_EQ(stored("Coins"), 100 + value);
    EXPECT_TRUE(moneyRef.alive()) << "the money stays, unseen, while its label shows";
    run(2.0);
    EXPECT_FALSE(moneyRef.alive());
}

TEST_F(ArenaGame, TwoMoneyValuesAddToTheTotalOfTheMoment) {
    open([](SqliteStore& store) { store.writeInt("Coins", 100); });
    Object& big = place("Money25", {rightLane(), 0.f, 4.f});
    Object& small = place("Money10", {rightLane(), 0.f, 8.f});
    run(1.1);  // both can be hit now
    fire();
    run(0.4);
    // 100 + 25 + 10. Had each money added to a total read before the other paid, the store would
    // hold 125 or 110.
    EXPECT_EQ(stored("Coins"), 135);
    EXPECT_EQ(text("Coins"), "Coins : 135");
    EXPECT_TRUE(shown("+25"));
    EXPECT_TRUE(shown("+10"));
    // "25" hides all four parts, the other money its first two (all it has).
    for (const char* part : {"Money25Part1", "Money25Part2", "Money25Part3", "Money25Part4"})
        EXPECT_FALSE(big.child(part)->get<Look>()->enabled()) << part;
    for (const char* part : {"Money10Part1", "Money10Part2"})
        EXPECT_FALSE(small.child(part)->get<Look>()->enabled()) << part;
    run(2.0);
    EXPECT_FALSE(shown("+25"));
    EXPECT_FALSE(shown("+10"));
}

TEST_F(ArenaGame, EnemiesChaseTheCharacterWhereverItGoesAndADeadOneStops) {
    open();
    Object& enemy = place("Enemy", {rightLane(), 0.29f, 16.f});
    // Measured on the ground only, since the enemy and the character stand at different heights.
    const auto distance = [&] {
        const glm::vec3 gap = enemy.transform().position() - character().transform().position();
        return std::hypot(gap.x, gap.z);
    };
    const float start = distance();
    run(1.0);
    EXPECT_LT(distance(), start - 1.5f) << "it comes at the character";
    // Ten pairs as it comes: the tenth hit stops it where it stands.
    for (int shot = 0; shot < 10; ++shot) {
        fire();
        run(0.2);
    }
    ASSERT_EQ(plays("EnemyDeathSound"), 1u);
    const glm::vec3 fellAt = enemy.transform().position();
    // Together with the last 0.2 s this stays well inside the two seconds before a dead enemy is
    // removed, so the reference is still good.
    run(0.5);
    EXPECT_LT(glm::length(enemy.transform().position() - fellAt), 0.01f);
    // A touch vibrates, so zero means that the enemy was stopped before it reached the character.
    EXPECT_EQ(count("vibrate"), 0);

    // Another one follows the character to its new place.
    Object& next = place("Enemy", {-10.f, 0.29f, 20.f});
    character().transform().setPosition({12.f, 0.9f, 10.f});
    run(2.0);
    // The destination is checked and not the position, as the enemy need not have arrived after
    // two seconds.
    const glm::vec3 heading = next.get<NavAgent>()->destination();
    EXPECT_NEAR(heading.x, 12.f, 0.1f);
    EXPECT_NEAR(heading.z, 10.f, 0.1f);
}

TEST_F(ArenaGame, WithoutACharacterAnEnemyStandsStillAndSaysSoOnce) {
    open();
    world().destroy(character());
    frames(1);
    Object& enemy = place("Enemy", {0.f, 0.29f, 10.f});
    // The enemy settles first, so that the position taken below is one it should keep.
    frames(2);
    const glm::vec3 at = enemy.transform().position();
    run(1.0);
    EXPECT_LT(glm::length(enemy.transform().position() - at), 0.01f);
    // The log is searched for the complaint, which must appear once although the enemy looks for
    // its target over many frames.
    int said = 0;
    for (const std::string& line : world().logLines())
        said += line.find("no active object named \"MainCharacter\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1);
}

// Coins held before the touch and after it, and whether the notice of the loss is shown.
struct LossCase {
    int before;
    int after;
    bool notice;
};

class ArenaCoinLoss : public ArenaGame, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ArenaCoinLoss, AnEnemysTouchTakes150OnlyAbove150) {
    const LossCase c = GetParam();
    open([&](SqliteStore& store) { store.writeInt("Coins", c.before); });
    // The offset puts the enemy on the ground, 0.6 below the character's centre (0.9 - 0.6 = 0.3),
    // and close enough in front to touch at once.
    place("Enemy", character().transform().position() + glm::vec3(0.f, -0.6f, 0.9f));
    ASSERT_TRUE(runUntil([&] { return count("vibrate") > 0; }, 0.5));
    EXPECT_EQ(stored("Coins"), c.after);
    EXPECT_EQ(shown("LoseMoneyText"), c.notice);
}

// 151 is the smallest total that pays and leaves 1 coin; 150 is the largest that is spared. Where
// nothing is taken, no notice appears.
INSTANTIATE_TEST_SUITE_P(Thresholds, ArenaCoinLoss,
                         ::testing::Values(LossCase{200, 50, true}, LossCase{151, 1, true},
                                           LossCase{150, 150, false}, LossCase{0, 0, false}));

TEST_F(ArenaGame, ThreeTouchesWithinTheDelayCountOnceAndEndTheGameOnce) {
    open([](SqliteStore& store) { store.writeInt("Coins", 400); });
    const glm::vec3 at = character().transform().position();
    // Enemies that stand still, so that the test alone decides when each touch happens: at 0, 0.2
    // and 0.4 s, all within the 0.8 s between the first touch and the end of the game.
    placeStill(at + glm::vec3(0.f, -0.6f, 0.9f));
    ASSERT_TRUE(runUntil([&] { return count("vibrate") > 0; }, 0.5));
    const double firstTouch = world().time();
    run(0.2);
    placeStill(at + glm::vec3(-0.9f, -0.6f, 0.f));
    run(0.2);
    placeStill(at + glm::vec3(0.9f, -0.6f, 0.f));
    ASSERT_TRUE(runUntil([&] { return world().timeScale() == 0.f; }, 1.0));
    EXPECT_NEAR(world().time() - firstTouch, 0.8, 2.5 * kDt);
    // Every touch vibrates, but only the first costs coins, 400 - 150 = 250, and the game over is
    // counted once: a second count would have left 3.
    EXPECT_EQ(count("vibrate"), 3);
    EXPECT_EQ(stored("CountForAdGame2"), 2);
    EXPECT_EQ(stored("Coins"), 250);
    EXPECT_TRUE(shown("GameOverMenu"));
    EXPECT_EQ(plays("GameOverSound"), 1u);
    run(1.0);
    EXPECT_EQ(plays("GameOverSound"), 1u) << "time stands still";

    // RESTART lets time run again and loads the arena afresh.
    const std::int64_t loads = count("scene.load");
    world().find("RestartButton")->get<Button>()->click();
    frames(2);
    // Compared with the count before the click, because opening the game has already loaded
    // scenes.
    EXPECT_EQ(count("scene.load"), loads + 1);
    EXPECT_EQ(world().sceneName(), "Arena");
    EXPECT_EQ(world().timeScale(), 1.f);
    EXPECT_FALSE(shown("GameOverMenu"));
}

TEST_F(ArenaGame, TheFourthGameOverAsksForOneAdvertisementAndPlaysNoGameOverSound) {
    open([](SqliteStore& store) { store.writeInt("CountForAdGame2", 4); });
    place("Enemy", character().transform().position() + glm::vec3(0.f, -0.6f, 0.9f));
    ASSERT_TRUE(runUntil([&] { return world().timeScale() == 0.f; }, 1.5));
    // The counter goes back to 1 instead of on to 5 when the advertisement is asked for.
    EXPECT_EQ(stored("CountForAdGame2"), 1);
    EXPECT_EQ(count("ad.request"), 1);
    EXPECT_EQ(plays("GameOverSound"), 0u);

    // The fifth, after RESTART: counted from 1 again, no advertisement, the sound.
    world().find("RestartButton")->get<Button>()->click();
    frames(2);
    // The reload brought the spawner back, and its enemies could touch the character before the
    // one placed here. The character is looked up afresh for the same reason: the old one went
    // with the old scene.
    world().destroy(*world().find("EnemySpawner"));
    place("Enemy", character().transform().position() + glm::vec3(0.f, -0.6f, 0.9f));
    ASSERT_TRUE(runUntil([&] { return world().timeScale() == 0.f; }, 1.5));
    EXPECT_EQ(stored("CountForAdGame2"), 2);
    EXPECT_EQ(count("ad.request"), 1);
    EXPECT_EQ(plays("GameOverSound"), 1u);
}

}  // namespace
}  // namespace dash

namespace dash {
namespace {

// The game-over panel tells this game's figures and the coins now held (the coin label keeps the
// total from before the loss), and covers the HUD: nothing fires or shouts behind it.
// An enemy the camera cannot see has an arrow at the screen's edge; one in view or dying has none.
TEST_F(ArenaGame, EnemiesOutOfViewHaveArrowsAtTheEdge) {
    open();
    // Arrows are told apart by number and only those shown count, so the sum is how many enemies
    // are being pointed at.
    const auto arrows = [&] { return live("EnemyArrow1").size() + live("EnemyArrow2").size(); };
    const glm::vec3 at = character().transform().position();
    place("Enemy", at + glm::vec3(0.f, -0.6f, 25.f));  // ahead, in view
    run(0.1);
    EXPECT_EQ(arrows(), 0u);
    Object& behind = place("Enemy", at + glm::vec3(0.f, -0.6f, -20.f));
    run(0.1);
    ASSERT_EQ(arrows(), 1u);
    // Kept for the rest of the test: the same arrow is used again for the next enemy out of view,
    // with another picture.
    const Image& arrow = *named("EnemyArrow1")->get<Image>();
    EXPECT_EQ(arrow.picture, "ArrowDown");
    EXPECT_FLOAT_EQ(arrow.anchor.y, 1.f) << "on the bottom edge";
    behind.get<EnemyFollow>()->setEnabled(false);  // dying: it stops chasing
    run(0.1);
    EXPECT_EQ(arrows(), 0u);
    Object& aside = place("Enemy", at + glm::vec3(12.f, -0.6f, 15.f));  // beyond an upright phone's side
    run(0.1);
    EXPECT_EQ(arrows(), 1u);
    EXPECT_EQ(arrow.picture, "ArrowRight");
    world().service<Input>().setScreen({1600, 800});  // a wide window sees it
    run(0.1);
    EXPECT_EQ(arrows(), 0u);
    world().destroy(aside);
}

TEST_F(ArenaGame, TheGameOverPanelCoversTheHudAndStatesTheCoinsNowHeld) {
    struct Case {
        int coins;
        const char* loss;
        const char* held;
    };
    // One total on each side of the limit: 200 pays 150 and leaves 50, while 150 is kept whole.
    const Case cases[] = {{200, "-150 COINS: A TOUCH COSTS 150 ABOVE 150", "COINS NOW 50"},
                          {150, "NO COINS LOST: 150 OR FEWER HELD", "COINS NOW 150"}};
    for (const Case& c : cases) {
        open([&](SqliteStore& store) { store.writeInt("Coins", c.coins); });
        Object& enemy = placeStill({rightLane(), 0.29f, 5.f});
        // Held to the end of the case. It kills the enemy now, and since it is still held when the
        // panel comes, the silence checked at the end means something.
        world().find("FireButton")->get<Button>()->setHeld(true);
        ASSERT_TRUE(runUntil([&] { return !enemy.alive() || text("KillsText") == "KILLS 1"; }, 4.0));
        EXPECT_EQ(text("KillsText"), "KILLS 1");
        EXPECT_EQ(text("WaveText"), "WAVE 1");
        named("WaveSign")->setActive(true);  // as if a wave were announced
        place("Enemy", character().transform().position() + glm::vec3(0.f, -0.6f, 0.9f));
        ASSERT_TRUE(runUntil([&] { return world().timeScale() == 0.f; }, 1.5));
        EXPECT_TRUE(shown("GameOverMenu"));
        // The money is +0 because the game ends before the dead enemy's gift, two seconds after
        // the death, has come.
        EXPECT_EQ(text("GameOverStats"), "KILLS 1   MONEY +0\nREACHED WAVE 1");
        EXPECT_EQ(text("GameOverLoss"), c.loss);
        EXPECT_EQ(text("GameOverCoins"), c.held);
        for (const char* covered :
             {"FireButton", "Joystick", "WaveSign", "Coins", "PauseButton", "EnemyArrows"})
            EXPECT_FALSE(shown(covered)) << covered;
        const std::int64_t shots = count("sound.play");
        run(1.0);
        EXPECT_EQ(count("sound.play"), shots) << "the held FIRE fires no more behind the panel";
        // Ends this case's game, so that the next open starts from one of its own. Nothing taken
        // from this world may be used after it.
        session.reset();
    }
}

}  // namespace
}  // namespace dash
