/*
 * Drives the runner's character controller through whole runs: steering, distance, falls, pickups,
 * shields, obstacle hits, gifts and reloads. The builder makes a reduced scene with every
 * reference set, and the fixture gives the world a SQLite store, an event recorder and a list of
 * store writes. Tests prepare the store, call begin() to load the scene and run its first frame,
 * then call the contact hooks directly or move the body. Results are read from labels, components,
 * recorded events and writes. The store outlives reloads, so totals and the advertisement counter
 * carry over from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Image.h"
#include "game/menus/AdManager.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/ShieldManager.h"
#include "tests/support/Probe.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

// Game time is a sum of these steps, so checks near a deadline leave a frame or two of room.
constexpr float kDt = 1.f / 60.f;
constexpr float kForward = 10.f;
constexpr float kSide = 3.f;
// Spawners wait this long, so that no copy gets in the way of a test.
constexpr float kNeverSpawn = 1000.f;

// Gives the first object of that name, switched off or not, or null if there is none. The
// fixture's helpers use the result without a check, so they must be given names the scene
// contains.
Object* named(World& world, std::string_view name) {
    for (Object* object : world.objects())
        if (object->name() == name) return object;
    return nullptr;
}

/// Remembers when each event happened, in game time, and what the log events said.
class Recorder final : public EventSink {
public:
    explicit Recorder(World& world) : world_(world) {}
    // Each event is kept with the game time at which it arrived. Only log events are opened
    // further, and of their fields only a text field with the key "message" is kept.
    void event(std::string_view name, std::initializer_list<TraceField> fields) override {
        events.emplace_back(std::string(name), world_.time());
        if (name != "log") return;
        for (const TraceField& field : fields)
            if (const auto* message = std::get_if<std::string>(&field.value);
                message && field.key == "message")
                logs.push_back(*message);
    }
    int count(std::string_view name) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == name; }));
    }
    // Times come out in the order the events happened, so for scene loads the first is the one
    // made by begin() and the second is the reload.
    std::vector<double> times(std::string_view name) const {
        std::vector<double> found;
        for (const auto& [eventName, time] : events)
            if (eventName == name) found.push_back(time);
        return found;
    }
    std::vector<std::pair<std::string, double>> events;
    /// The messages of the trace's log events, in order.
    std::vector<std::string> logs;

private:
    World& world_;
};

template <class T>
T& spawner(World& world, const char* name) {
    // The wait is set while the scene is being built, before the spawner's first frame can use
    // another one.
    T& made = world.create(name).add<T>();
    made.waitSeconds = kNeverSpawn;
    return made;
}

TextLabel& label(World& world, const char* name) {
    return world.create(name).add<TextLabel>();
}

// A runner scene reduced to what the controller touches. The rigid body it throws sits on an object
// of its own, so that the character moves only by its own steps whatever physics does.
void buildRunner(World& world) {
    Object& body = world.create("Player");
    // The start height of 6.5 lies above the fall limit of 6.2; a lower start would end each run
    // in its first frame.
    body.transform().setPosition({0.f, 6.5f, 0.f});
    // Camera and light hang on the body so that the tests can see them let go when an obstacle is
    // hit.
    Object& camera = world.create("Camera", &body);
    camera.transform().setLocalPosition({0.f, 3.f, -6.f});
    ShakeCamera& shake = camera.add<ShakeCamera>();
    Object& light = world.create("Light", &body);
    Object& thrown = world.create("Body");
    RigidBody& rb = thrown.add<RigidBody>();
    rb.setUseGravity(false);

    Object& obstacleTemplate = world.create("ObstacleTemplate");
    obstacleTemplate.setTag("Obstacle");
    obstacleTemplate.add<BoxCollider>();
    // The template itself is switched off and takes no part in the run. Its collider matters
    // because gifts turn it into a trigger and back.
    obstacleTemplate.setActive(false);
    Object& shieldImage = world.create("ShieldImage");
    shieldImage.add<Image>();
    shieldImage.setActive(false);
    world.create("BackgroundMusic").add<SoundSource>();
    AdManager& ads = world.create("AdManager").add<AdManager>();
    // The identifiers are scene settings; set them the way a scene file would.
    for (const FieldInfo& field : ads.componentClass().fields)
        if (field.name == "appStoreID") *static_cast<std::string*>(field.address(ads)) = "1234567";

    PlayerMovement& player = body.add<PlayerMovement>();
    player.forwardSpeed = kForward;
    player.sideSpeed = kSide;
    // Each sound has an object of its own, so a test can tell by name which one was played and how
    // often.
    player.coinCollectSound = world.create("CoinSound").add<SoundSource>();
    player.moneyCollectionSound = world.create("MoneySound").add<SoundSource>();
    player.obstacleHitSound = world.create("HitSound").add<SoundSource>();
    player.giftCollectSound = world.create("GiftSound").add<SoundSource>();
    player.misteryBoxCollectionSound = world.create("BoxSound").add<SoundSource>();
    player.obstacleTemplate = obstacleTemplate.ref();
    player.adManager = ads.object().ref();
    player.scoreText = label(world, "Score");
    player.currentDistance = label(world, "Distance");
    player.bestDistance = label(world, "Best");
    player.plus100 = label(world, "Plus100");
    player.minus100 = label(world, "Minus100");
    player.plus50 = label(world, "Plus50");
    player.passThroughTimer = label(world, "PassThroughTimer");
    player.onScreenJoystick = world.create("Joystick").add<Joystick>();
    player.rb = rb;
    player.coinManager = spawner<CoinManager>(world, "CoinManager");
    player.obstacleManager = spawner<ObstacleManager>(world, "ObstacleManager");
    player.giftManager = spawner<GiftManager>(world, "GiftManager");
    player.gameManager = world.create("GameManager").add<GameManager>();
    player.moneyManager = spawner<MoneyManager>(world, "MoneyManager");
    player.misteryBoxManager = spawner<MisteryBoxManager>(world, "MisteryBoxManager");
    // The controller is given no reference to this spawner, and the tests expect it to stay
    // enabled when a run ends.
    spawner<ShieldManager>(world, "ShieldManager");
    player.mainCamera = camera.ref();
    player.light = light.ref();
    player.shieldImage = shieldImage.ref();
    player.shakeCamera = shake;
}

class PlayerMovementTest : public ::testing::Test {
protected:
    // The sink is in place before the first load, so the load made by begin() is recorded too.
    // That is why tests expecting one reload look for two scene.load events.
    void SetUp() override {
        store = SqliteStore::open(dir / "settings.db", nullptr);
        ASSERT_TRUE(store);
        // Keeps each write in order, whether it comes from the game or from the test itself;
        // begin() clears the test's own.
        store->setWriteObserver([this](std::string_view key, std::string_view value, bool) {
            writes.emplace_back(std::string(key), std::string(value));
        });
        world.setStore(store.get());
        world.setEventSink(&recorder);
        auto scenes = std::make_shared<SceneList>();
        scenes->add("Runner", buildRunner);
        setScenes(world, scenes);
    }
    // The list of writes is destroyed before the world and the store, so the observer has to be
    // taken off while the list still exists.
    void TearDown() override { store->setWriteObserver({}); }

    /// Loads the runner and runs its first frame.
    void begin() {
        // Forgets the values the test stored as its starting point, so what follows was written by
        // the run.
        writes.clear();
        loadScene(world, "Runner");
        world.runFrame(kDt);
    }
    void runFor(double seconds) { test::runFor(world, seconds, kDt); }

    PlayerMovement& player() { return *named(world, "Player")->get<PlayerMovement>(); }
    // Gives the controller as its base type, through which the tests call the contact hooks
    // without waiting for physics to find a contact.
    Behaviour& hooks() { return player(); }
    std::string text(const char* name) { return named(world, name)->get<TextLabel>()->text(); }
    bool shown(const char* name) { return named(world, name)->activeSelf(); }
    template <class T>
    bool on(const char* name) {
        return named(world, name)->get<T>()->enabled();
    }
    // The default of -1 tells a missing key from a stored total of 0.
    int coins() { return store->readInt("Coins", -1); }
    // Values are returned as text in the order written, repeats included, so a test can see how
    // often a key was saved as well as what was saved.
    std::vector<std::string> written(std::string_view key) const {
        std::vector<std::string> values;
        for (const auto& [writtenKey, value] : writes)
            if (writtenKey == key) values.push_back(value);
        return values;
    }

    /// Something tagged `tag` for the character to touch, with a body to throw.
    Contact touch(const std::string& tag) {
        // The added suffix keeps these objects apart from the scene's own: tag "Obstacle" makes
        // "ObstacleThing". Gravity is on so that a test can see a hit switch it off.
        Object& thing = world.create(tag + "Thing");
        thing.setTag(tag);
        thing.add<RigidBody>().setUseGravity(true);
        return Contact{thing.ref(), 0, Tag(tag)};
    }
    void trigger(const std::string& tag) { hooks().onTriggerEntry(touch(tag)); }
    void collide(const std::string& tag) { hooks().onCollisionEntry(touch(tag)); }
    /// Makes the next 0-or-1 draw of the shared random source come out as `value`.
    void nextDrawIs(int value) {
        // Draws from a copy to see what comes next, and throws away one real draw at a time until
        // the wanted value is next. It has to be called right before the contact under test, since
        // any other draw in between would use the value up.
        for (;;) {
            Random peek = world.random();
            if (peek.range(0, 2) == value) return;
            world.random().range(0, 2);
        }
    }
    // The whole line has to match, not a part of it.
    bool logged(std::string_view line) const {
        const auto& lines = world.logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    test::TempDir dir;
    std::unique_ptr<SqliteStore> store;
    World world;
    // Declared after the world because it is built from it and asks it for the time of each event.
    Recorder recorder{world};
    std::vector<std::pair<std::string, std::string>> writes;
};

TEST_F(PlayerMovementTest, EmptyStoreShowsZeroesSteersByTiltAndCountsFromTheFirstFrame) {
    begin();
    EXPECT_EQ(text("Score"), "Coins : 0");
    EXPECT_EQ(text("Best"), "BEST: 0");
    // The first tick comes with the first frame, so the label already reads 1 and not 0.
    EXPECT_EQ(text("Distance"), "1");
    EXPECT_FALSE(shown("Joystick")) << "tilt steering hides the joystick";
    EXPECT_FALSE(shown("Plus100"));
    EXPECT_FALSE(shown("Minus100"));
    EXPECT_TRUE(writes.empty()) << "start-up only reads";
}

TEST_F(PlayerMovementTest, StartUpReadsTheStoreAndMakesTheObstacleTemplateSolid) {
    store->writeInt("Coins", 75);
    store->writeInt("BestDistance", 40);
    begin();
    EXPECT_EQ(text("Score"), "Coins : 75");
    EXPECT_EQ(text("Best"), "BEST: 40");
    EXPECT_FALSE(named(world, "ObstacleTemplate")->get<BoxCollider>()->isTrigger());
    // A pass-through window cut short by a reload leaves the template a trigger; the next start undoes it.
    named(world, "ObstacleTemplate")->get<BoxCollider>()->setTrigger(true);
    loadScene(world, "Runner");
    world.runFrame(kDt);
    EXPECT_FALSE(named(world, "ObstacleTemplate")->get<BoxCollider>()->isTrigger());
}

// The row with "slider" in lower case steers by tilt, although the settings screen marks the
// slider for the same text. Here only the exact word "Slider" selects the joystick.
struct SteeringCase {
    const char* stored;  // nullptr: no key
    float tilt;
    float stick;
    float sidewaysPerSecond;
    bool joystickShown;
};

class Steering : public PlayerMovementTest, public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(Steering, ChoiceDecidesTheControlAndItsSpeed) {
    const SteeringCase& c = GetParam();
    // Stored before begin(), because the controller reads the choice when it starts.
    if (c.stored) store->writeString("ControllsChoice", c.stored);
    begin();
    world.service<Input>().setTiltX(c.tilt);
    named(world, "Joystick")->get<Joystick>()->setDeflection(c.stick);
    const glm::vec3 from = named(world, "Player")->transform().position();
    // Sixty frames make one second, so the distance covered equals the speed in units a second.
    for (int i = 0; i < 60; ++i)
        world.runFrame(kDt);
    const glm::vec3 to = named(world, "Player")->transform().position();
    EXPECT_NEAR(to.x - from.x, c.sidewaysPerSecond, 1e-3);
    EXPECT_NEAR(to.z - from.z, kForward, 1e-3) << "forward along +z whatever the control";
    EXPECT_FLOAT_EQ(to.y, from.y);
    EXPECT_EQ(shown("Joystick"), c.joystickShown);
}

// sideSpeed 3: tilt 0.5 gives 3 x 3 x 0.5 = 4.5 units a second, the stick at 0.5 gives 3 x 0.5 = 1.5.
INSTANTIATE_TEST_SUITE_P(Controls, Steering,
                         ::testing::Values(SteeringCase{nullptr, 0.5f, 0.5f, 4.5f, false},
                                           SteeringCase{"Tilt", 0.5f, 0.5f, 4.5f, false},
                                           SteeringCase{"slider", 0.5f, 0.5f, 4.5f, false},
                                           SteeringCase{"Slider", 0.5f, 0.5f, 1.5f, true},
                                           SteeringCase{"Slider", 0.5f, -1.f, -3.f, true}));

TEST_F(PlayerMovementTest, DistanceTicksEveryHalfSecondAndFreezesAtTheEnd) {
    begin();
    EXPECT_EQ(text("Distance"), "1");
    // begin() has already run one frame, so this brings the total to 1.1 s, well clear of the tick
    // at 1.0 s.
    runFor(1.1 - kDt);
    EXPECT_EQ(text("Distance"), "3") << "ticks at 0, 0.5 and 1.0 seconds";
    // A height of 5 is below the fall limit and ends the run. The 1.8 s that follow would hold
    // three more ticks, yet stop short of the reload at 2 s, which would start the label again.
    named(world, "Player")->transform().setPosition({0.f, 5.f, 20.f});
    runFor(1.8);
    EXPECT_EQ(text("Distance"), "3") << "the ticker stops counting once the run has ended";
}

TEST_F(PlayerMovementTest, FallBelowTrackEndsTheRunOnceAndCountsNoAdvertisement) {
    begin();
    Object& body = *named(world, "Player");
    body.transform().setPosition({0.f, 6.2f, 0.f});  // the rule's own figure, not the constant
    // Waits longer than the 2 s reload delay, so a height wrongly taken for a fall would show up
    // as a second load.
    runFor(2.5);
    EXPECT_EQ(recorder.count("scene.load"), 1) << "exactly 6.2 is not a fall";
    EXPECT_TRUE(on<CoinManager>("CoinManager"));

    body.transform().setPosition({0.f, 6.19f, body.transform().position().z});
    world.runFrame(kDt);
    // The fall is noticed during the frame just run, so the reload delay is measured from here.
    const double firstBelow = world.time();
    EXPECT_FALSE(on<ObstacleManager>("ObstacleManager"));
    EXPECT_FALSE(on<CoinManager>("CoinManager"));
    EXPECT_FALSE(on<GiftManager>("GiftManager"));
    EXPECT_FALSE(on<MoneyManager>("MoneyManager"));
    EXPECT_FALSE(on<MisteryBoxManager>("MisteryBoxManager"));
    EXPECT_TRUE(on<ShieldManager>("ShieldManager")) << "shields keep coming after a fall";
    const float zAtFall = body.transform().position().z;
    // Stops 0.1 s before the reload is due, while the old body still exists. At 10 units a second
    // it should have covered 19 units, and the tolerance of 0.2 is a little over one frame's
    // travel.
    runFor(1.9);
    EXPECT_TRUE(player().enabled()) << "after a fall the character keeps running until the reload";
    EXPECT_NEAR(body.transform().position().z - zAtFall, 1.9f * kForward, 0.2f);
    runFor(0.2);
    const std::vector<double> loads = recorder.times("scene.load");
    ASSERT_EQ(loads.size(), 2u) << "one reload however many frames the fall lasts";
    EXPECT_NEAR(loads[1] - firstBelow, 2.0, 2.0 * kDt);
    EXPECT_TRUE(written("CountForAd").empty());
    EXPECT_EQ(recorder.count("ad.request"), 0);
}

// The run in this test reaches distance 3. A stored 3 is equalled and not saved, while a stored 2
// is beaten and replaced.
struct BestCase {
    int stored;
    bool saved;
    const char* labelAfter;
};

class BestDistance : public PlayerMovementTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestDistance, OnlyAGreaterDistanceIsSaved) {
    const BestCase& c = GetParam();
    store->writeInt("BestDistance", c.stored);
    begin();
    runFor(1.1 - kDt);  // distance 3
    named(world, "Player")->transform().setPosition({0.f, 0.f, 0.f});
    // Shorter than the 2 s reload delay, so the labels and writes looked at below belong to this
    // run.
    runFor(0.3);  // several frames of falling
    const std::vector<std::string> values = written("BestDistance");
    if (c.saved) {
        // Written again in every frame of the fall: the value read at start-up is kept.
        EXPECT_GT(values.size(), 1u);
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](const std::string& v) { return v == "3"; }));
    } else {
        EXPECT_TRUE(values.empty());
    }
    EXPECT_EQ(text("Best"), c.labelAfter);
}

INSTANTIATE_TEST_SUITE_P(Rule, BestDistance,
                         ::testing::Values(BestCase{3, false, "BEST: 3"}, BestCase{2, true, "BEST: 3"}));

TEST_F(PlayerMovementTest, CoinsAndMoneyAddAndSaveAtOnce) {
    store->writeInt("Coins", 10);
    begin();
    // The contact is kept so that its reference can be asked afterwards whether the coin still
    // exists.
    const Contact coin = touch("Coin");
    hooks().onTriggerEntry(coin);
    EXPECT_EQ(coins(), 11);
    EXPECT_EQ(text("Score"), "Coins : 11");
    EXPECT_FALSE(coin.other.alive()) << "a collected coin goes";
    EXPECT_EQ(named(world, "CoinSound")->get<SoundSource>()->playCount(), 1u);
    EXPECT_FALSE(shown("Plus50"));
    trigger("Money");
    // The bundle adds 50 to the 11 coins already saved.
    EXPECT_EQ(coins(), 61);
    EXPECT_EQ(text("Score"), "Coins : 61");
    EXPECT_EQ(named(world, "MoneySound")->get<SoundSource>()->playCount(), 1u);
    EXPECT_TRUE(shown("Plus50")) << "the bundle's 50 pops up as the arena's money does";
    runFor(2.1);
    EXPECT_FALSE(shown("Plus50"));
    // Only a collision with an obstacle costs coins; the same tag arriving as a trigger has no
    // effect.
    trigger("Obstacle");
    trigger("Untagged");
    EXPECT_EQ(coins(), 61) << "other tags do nothing as triggers";
    EXPECT_TRUE(player().enabled());
}

TEST_F(PlayerMovementTest, CoinTotalAndAdCounterStopAtTheLargestInteger) {
    constexpr int kMost = std::numeric_limits<int>::max();
    store->writeInt("Coins", kMost);
    // With "Yes" stored, the box counts as a first one and wins 100 whatever is drawn, so all
    // three pickups try to go past the limit.
    store->writeString("MisteryBoxFirstTime", "Yes");
    store->writeInt("CountForAd", kMost);
    begin();
    for (const char* pickup : {"Coin", "Money", "MisteryBox"}) {
        trigger(pickup);
        EXPECT_EQ(coins(), kMost) << pickup;
    }
    EXPECT_EQ(text("Score"), "Coins : " + std::to_string(kMost));
    collide("Obstacle");
    // The penalty still comes off a total at the limit, while the counter stays at the largest
    // integer and does not wrap to a negative value.
    EXPECT_EQ(coins(), kMost - 100);
    EXPECT_EQ(store->readInt("CountForAd", 0), kMost);
}

// One box opened with a given history, total and draw. The shown flags say which of the two pop-up
// labels must appear, and both are false when the total does not change.
struct BoxCase {
    const char* firstTime;  // nullptr: never collected before
    int coinsBefore;
    int draw;
    int coinsAfter;
    bool gainShown;
    bool lossShown;
};

class MisteryBox : public PlayerMovementTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MisteryBox, WinsLosesOrLeavesTheTotalAndAlwaysGoes) {
    const BoxCase& c = GetParam();
    if (c.firstTime) store->writeString("MisteryBoxFirstTime", c.firstTime);
    store->writeInt("Coins", c.coinsBefore);
    begin();
    // Set after begin(), so that nothing drawn while the scene loads and runs its first frame can
    // use up the prepared value.
    nextDrawIs(c.draw);
    const Contact box = touch("MisteryBox");
    hooks().onTriggerEntry(box);
    EXPECT_EQ(coins(), c.coinsAfter);
    // After any box the key says "No", so the certain win happens once. The default "absent" would
    // expose a key that was never written.
    EXPECT_EQ(store->readString("MisteryBoxFirstTime", "absent"), "No");
    EXPECT_FALSE(box.other.alive());
    EXPECT_EQ(named(world, "BoxSound")->get<SoundSource>()->playCount(), 1u);
    EXPECT_EQ(shown("Plus100"), c.gainShown);
    EXPECT_EQ(shown("Minus100"), c.lossShown);
    // The pop-ups last 2 s, and one more frame makes sure that moment has passed.
    runFor(2.0 + kDt);
    EXPECT_FALSE(shown("Plus100"));
    EXPECT_FALSE(shown("Minus100"));
}

// Draw 1 wins 100 and draw 0 takes 100, but a loss needs at least 102 coins: 101 stay as they are,
// and 102 become 2.
INSTANTIATE_TEST_SUITE_P(Outcomes, MisteryBox,
                         ::testing::Values(BoxCase{nullptr, 0, 0, 100, true, false},  // the first always wins
                                           BoxCase{"No", 0, 1, 100, true, false},
                                           BoxCase{"No", 101, 0, 101, false, false},
                                           BoxCase{"No", 102, 0, 2, false, true}));

TEST_F(PlayerMovementTest, ShieldAbsorbsOneObstacle) {
    store->writeInt("Coins", 300);
    begin();
    const Contact shield = touch("Shield");
    hooks().onTriggerEntry(shield);
    EXPECT_FALSE(shield.other.alive());
    EXPECT_TRUE(shown("ShieldImage"));
    // The obstacle after next still costs 100 coins, which shows that shields do not add up.
    trigger("Shield");  // a second one while holding changes nothing more

    const Contact absorbed = touch("Obstacle");
    hooks().onCollisionEntry(absorbed);
    EXPECT_FALSE(absorbed.other.alive());
    EXPECT_FALSE(shown("ShieldImage"));
    EXPECT_EQ(coins(), 300);
    // An absorbed obstacle is not a game over, so the advertisement counter is left alone and the
    // spawners keep running.
    EXPECT_TRUE(written("CountForAd").empty());
    EXPECT_TRUE(player().enabled());
    EXPECT_TRUE(on<ObstacleManager>("ObstacleManager"));

    collide("Obstacle");
    EXPECT_EQ(coins(), 200) << "one shield absorbs one obstacle";
    EXPECT_FALSE(player().enabled());
}

struct PenaltyCase {
    int coinsBefore;
    int coinsAfter;
    bool lossShown;
};

class Penalty : public PlayerMovementTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(Penalty, TakenOnlyFrom102Coins) {
    const PenaltyCase& c = GetParam();
    store->writeInt("Coins", c.coinsBefore);
    begin();
    collide("Obstacle");
    EXPECT_EQ(coins(), c.coinsAfter);
    EXPECT_EQ(text("Score"), "Coins : " + std::to_string(c.coinsAfter));
    EXPECT_EQ(shown("Minus100"), c.lossShown);
    // The label is still up at 1.9 s and gone by 2.1 s. The reload falls due at 2 s as well, so
    // the last look may find the new scene's label.
    runFor(1.9);
    EXPECT_EQ(shown("Minus100"), c.lossShown);
    runFor(0.2);
    EXPECT_FALSE(shown("Minus100"));
}

// The same border as for the mystery box's loss: 101 coins are spared, 102 drop to 2.
INSTANTIATE_TEST_SUITE_P(Threshold, Penalty,
                         ::testing::Values(PenaltyCase{101, 101, false}, PenaltyCase{102, 2, true}));

TEST_F(PlayerMovementTest, ObstacleHitEndsTheRunStepByStep) {
    store->writeInt("Coins", 250);
    begin();
    runFor(1.1 - kDt);  // distance 3
    Object& camera = *named(world, "Camera");
    // A position in the world, taken before the hit, because the camera must stay where it is when
    // it leaves its parent and also once the shake is over.
    const glm::vec3 cameraAt = camera.transform().position();
    const Contact obstacle = touch("Obstacle");
    hooks().onCollisionEntry(obstacle);
    const double hitAt = world.time();

    EXPECT_EQ(coins(), 150);
    EXPECT_TRUE(shown("Minus100"));
    // With no stored counter the count starts from 1, so the first hit writes 2.
    EXPECT_EQ(written("CountForAd"), std::vector<std::string>{"2"});
    EXPECT_EQ(named(world, "HitSound")->get<SoundSource>()->playCount(), 1u);
    EXPECT_EQ(recorder.count("vibrate"), 1);
    // Saved once here, unlike in a fall, where the controller stays enabled and saves again in
    // each frame.
    EXPECT_EQ(written("BestDistance"), std::vector<std::string>{"3"});
    EXPECT_EQ(text("Best"), "BEST: 3");
    EXPECT_EQ(camera.parent(), nullptr) << "the camera stays behind";
    EXPECT_EQ(named(world, "Light")->parent(), nullptr);
    EXPECT_FALSE(named(world, "Body")->get<RigidBody>()->useGravity());
    EXPECT_FALSE(obstacle.other->get<RigidBody>()->useGravity()) << "the obstacle is thrown too";
    for (const char* off :
         {"ObstacleManager", "CoinManager", "MoneyManager", "GiftManager", "MisteryBoxManager"})
        EXPECT_FALSE(named(world, off)->get<Behaviour>()->enabled()) << off;
    EXPECT_TRUE(on<ShieldManager>("ShieldManager"));
    EXPECT_FALSE(player().enabled());

    const glm::vec3 bodyAt = named(world, "Player")->transform().position();
    // Long enough for the shake to finish and for another half-second tick to pass, which the
    // distance label must ignore.
    runFor(0.6);
    EXPECT_EQ(named(world, "Player")->transform().position(), bodyAt) << "switched off, it steers no more";
    EXPECT_EQ(camera.transform().position(), cameraAt) << "the shake ends where it began";
    EXPECT_EQ(text("Distance"), "3");

    // Contacts before the reload still count: a coin adds, a second obstacle costs again.
    trigger("Coin");
    EXPECT_EQ(coins(), 151);
    collide("Obstacle");
    EXPECT_EQ(coins(), 51);
    EXPECT_EQ(written("CountForAd"), (std::vector<std::string>{"2", "2"}))
        << "written from the start-up value";
    // Runs up to 2 s after the first hit, plus two frames. A reload counted from the second hit
    // would come about 0.6 s later, after this test has ended.
    runFor(2.0 - (world.time() - hitAt) + 2 * kDt);
    const std::vector<double> loads = recorder.times("scene.load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NEAR(loads[1] - hitAt, 2.0, 2.0 * kDt);
    EXPECT_EQ(recorder.count("ad.request"), 0);
}

TEST_F(PlayerMovementTest, EveryFourthObstacleGameOverAsksForOneAdvertisement) {
    // begin() reloads the scene but keeps the store, so the counter carries over: the runs write
    // 2, 3 and 4, and the fourth starts from 4.
    for (int run = 1; run <= 4; ++run) {
        begin();
        // The recorder lives through all four runs, so this mark separates the messages of the
        // present run from the earlier ones.
        const std::size_t logsBefore = recorder.logs.size();
        collide("Obstacle");
        // A second hit in the same run must not ask for a second advertisement.
        if (run == 4) collide("Obstacle");
        EXPECT_EQ(recorder.count("ad.request"), run == 4 ? 1 : 0) << "run " << run;
        // In the fourth run each hit adds 1 to the 4 read at the start and writes 5, then puts the
        // counter back to 1. The second hit repeats both writes, since it works from the same
        // start-up value.
        const std::vector<std::vector<std::string>> expected{{"2"}, {"3"}, {"4"}, {"5", "1", "5", "1"}};
        EXPECT_EQ(written("CountForAd"), expected[static_cast<std::size_t>(run - 1)]) << "run " << run;
        // With the counter at 4, each contact's trace says whether the advertisement is still to ask for
        // and then the counter; the second contact finds it asked for.
        const std::vector<std::string> logs(recorder.logs.begin() + static_cast<std::ptrdiff_t>(logsBefore),
                                            recorder.logs.end());
        const std::vector<std::string> said =
            run == 4 ? std::vector<std::string>{"True", "4", "False", "4"} : std::vector<std::string>{};
        EXPECT_EQ(logs, said) << "run " << run;
    }
}

TEST_F(PlayerMovementTest, CoinBurstGiftsOverlapAndTheFirstEndsTheBurst) {
    begin();
    CoinManager& coinSpawner = *named(world, "CoinManager")->get<CoinManager>();
    MoneyManager& moneySpawner = *named(world, "MoneyManager")->get<MoneyManager>();
    // A draw of 1 makes the gift a coin burst, which shortens the coin and money waits from 1000 s
    // to 0.2 s and 0.5 s.
    nextDrawIs(1);
    const Contact gift = touch("Gift");
    hooks().onTriggerEntry(gift);
    EXPECT_TRUE(logged("coins"));
    EXPECT_FALSE(gift.other.alive());
    EXPECT_EQ(named(world, "GiftSound")->get<SoundSource>()->playCount(), 1u);
    EXPECT_FLOAT_EQ(coinSpawner.waitSeconds, 0.2f);
    EXPECT_FLOAT_EQ(moneySpawner.waitSeconds, 0.5f);
    runFor(1.0);
    nextDrawIs(1);
    trigger("Gift");
    // Now 3.5 s after the first gift and 2.5 s after the second, so the burst is still on. Another
    // 0.7 s passes the first gift's 4 s but not the second's.
    runFor(2.5);
    EXPECT_FLOAT_EQ(coinSpawner.waitSeconds, 0.2f);
    runFor(0.7);
    EXPECT_FLOAT_EQ(coinSpawner.waitSeconds, kNeverSpawn)
        << "4 s after the first gift, though the second is still waiting: back to the scene's own wait";
    EXPECT_FLOAT_EQ(moneySpawner.waitSeconds, kNeverSpawn);
}

TEST_F(PlayerMovementTest, PassThroughGiftsOverlapAndTheFirstEndsTheWindow) {
    begin();
    BoxCollider& templateBox = *named(world, "ObstacleTemplate")->get<BoxCollider>();
    EXPECT_FALSE(shown("PassThroughTimer"));
    // A draw of 0 makes the gift a pass-through window, during which the obstacle template's
    // collider is a trigger.
    nextDrawIs(0);
    trigger("Gift");
    EXPECT_TRUE(logged("obstacles"));
    EXPECT_TRUE(templateBox.isTrigger());
    EXPECT_TRUE(shown("PassThroughTimer"));
    EXPECT_EQ(text("PassThroughTimer"), "PASS THROUGH 4");
    runFor(1.0);
    nextDrawIs(0);
    trigger("Gift");
    EXPECT_EQ(text("PassThroughTimer"), "PASS THROUGH 4") << "the later window counts";
    runFor(2.5);
    EXPECT_TRUE(templateBox.isTrigger());
    // The label counts towards the later end in whole seconds, rounded up: at 3.5 s the second
    // window has 1.5 s left and shows 2.
    EXPECT_EQ(text("PassThroughTimer"), "PASS THROUGH 2");
    runFor(0.7);
    EXPECT_FALSE(templateBox.isTrigger()) << "ended by the first gift's own second step";
    EXPECT_FALSE(shown("PassThroughTimer")) << "the timer never claims a window the rule has closed";
    // By now the second gift's own 4 s have run out as well, and its end must not bring the window
    // or the label back.
    runFor(1.0);
    EXPECT_FALSE(templateBox.isTrigger());
    EXPECT_FALSE(shown("PassThroughTimer"));
}

}  // namespace
}  // namespace dash
