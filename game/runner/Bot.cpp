/*
 * Plays the runner unattended: before each frame it reads the character, the track and the labels,
 * then sets tilt or stick and posts button clicks. Without an active PlayerMovement it closes any
 * open run and presses play after a pause. Otherwise it starts a run when the body is a new
 * object, updates it from the labels, steers, and may click the rewarded video. That order
 * matters, because the later steps write to the run the start step pushes. Steering follows the
 * planner's lane, except during timed lapses and swerves.
 */
#include "game/runner/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "game/arena/ArenaBot.h"
#include "game/common/ObjectNames.h"
#include "game/common/Tags.h"
#include "game/common/WatchList.h"
#include "game/runner/BotPlanner.h"
#include "game/runner/PlayerMovement.h"

namespace dash {

Bot::~Bot() = default;

namespace {

// A comfortable phone tilt; a hard jerk of the wrist goes further.
constexpr float kComfortTilt = 0.7f;
constexpr float kJerkTilt = 1.f;
constexpr float kSteerGain = 12.f;
constexpr double kMenuPause = 0.5;
// Mistakes: a lapse of attention (hands still) now and then, and more rarely a wild swerve to an edge.
constexpr double kLapseShortest = 0.5;
constexpr double kLapseLongest = 1.8;
// A mean, not a period: against the default lapse mean of 60 / 0.8 = 75 seconds, it gives one
// swerve to sixteen lapses.
constexpr double kSwerveEverySeconds = 1200.0;
constexpr double kSwerveShortest = 0.4;
constexpr double kSwerveLongest = 1.2;
// Now and then a run starts with watching the rewarded video.
constexpr double kRewardChance = 0.08;
constexpr double kRewardEarliest = 4.0;
constexpr double kRewardLatest = 9.0;

// Running marks a run as open; closeRun replaces it once, and the first ending stands.
enum class Ending { Running, Obstacle, Fall, Reload, Reward };

struct Run {
    int number = 0;
    double startedAt = 0;
    double endedAt = 0;
    int coinsAtStart = 0;
    int coinsNow = 0;
    int distance = 0;
    Ending ending = Ending::Running;
    bool watchedReward = false;
};

// Parses from the first digit or minus: "Coins: 120" gives 120, and a text with neither gives 0.
int numberIn(const std::string& text) {
    const std::size_t digit = text.find_first_of("-0123456789");
    return digit == std::string::npos ? 0 : std::atoi(text.c_str() + digit);
}

const char* endingText(Ending ending) {
    switch (ending) {
        case Ending::Running:
            return "still running";
        case Ending::Obstacle:
            return "ended by an obstacle";
        case Ending::Fall:
            return "ended by a fall";
        case Ending::Reload:
            return "ended by a scene reload";
        case Ending::Reward:
            return "ended by watching the rewarded video";
    }
    return "";
}

bool trackKind(Tag tag, TrackThing::Kind& kind) {
    using Kind = TrackThing::Kind;
    if (tag == tags::kObstacle)
        kind = Kind::Obstacle;
    else if (tag == tags::kCoin)
        kind = Kind::Coin;
    else if (tag == tags::kMoney)
        kind = Kind::Money;
    else if (tag == tags::kGift)
        kind = Kind::Gift;
    else if (tag == tags::kMisteryBox)
        kind = Kind::MisteryBox;
    else if (tag == tags::kShield)
        kind = Kind::Shield;
    else
        return false;
    return true;
}

class RunnerBot final : public Bot {
public:
    // A rate of 0 divides to infinity, which `wait` passes on, so no lapse ever comes due; swerves
    // keep their own mean and still happen.
    RunnerBot(std::uint32_t seed, BotSkill skill)
        : random_(seed),
          lapseEverySeconds_(60.0 / skill.lapsesPerMinute),
          swerveEverySeconds_(kSwerveEverySeconds) {
        nextLapse_ = wait(lapseEverySeconds_);
        nextSwerve_ = wait(swerveEverySeconds_);
    }

    void beforeFrame(World& world) override {
        PlayerMovement* controller = findController(world);
        if (!controller) {
            closeRun(world, Ending::Reload);
            pressPlay(world);
            return;
        }
        menuSince_ = -1;
        Object& body = controller->object();
        // A reloaded scene brings a new body, so comparing it with the last one tells a new run
        // from another frame of the same run.
        if (!(body.ref() == player_)) startRun(world, body, *controller);
        followRun(world, body, *controller);
        steer(world, body, *controller);
        maybeWatchReward(world);
    }

    std::string account() const override {
        std::string text;
        for (const Run& run : runs_) {
            char line[200];
            // An open run is measured up to the last frame followed, since its endedAt is not set
            // yet.
            const double seconds = (run.ending == Ending::Running ? lastTime_ : run.endedAt) - run.startedAt;
            std::snprintf(line, sizeof line, "run %d: distance %d, coins %+d (total %d), %s after %.1f s\n",
                          run.number, run.distance, run.coinsNow - run.coinsAtStart, run.coinsNow,
                          endingText(run.ending), seconds);
            text += line;
        }
        return text;
    }

private:
    // Drawn by hand: the library's distributions differ between standard libraries, and a seed must
    // replay the same bot everywhere.
    double unit() { return static_cast<double>(random_()) / 4294967296.0; }
    double uniform(double low, double high) { return low + (high - low) * unit(); }
    // Exponential waiting times: a draw of 0.5 with a mean of 75 gives 75 * 0.693, about 52
    // seconds. `unit` stays below 1, so the logarithm never sees 0.
    double wait(double mean) {
        if (!std::isfinite(mean)) return INFINITY;  // a bot that never lapses
        return -mean * std::log(1.0 - unit());
    }

    static PlayerMovement* findController(const World& world) { return world.firstActive<PlayerMovement>(); }

    static void click(World& world, std::string_view name) {
        // Clicks land inside the frame, as the host's own input does.
        world.post([&world, name] {
            // Looked up when the posted call runs, so a button gone by then is skipped. `name` is
            // only a view: its text must outlive the call, as the constants passed here do.
            if (Object* object = world.find(name))
                if (Button* button = object->get<Button>()) button->click();
        });
    }

    void pressPlay(World& world) {
        menu_.look(world, [](const Object& object) { return object.name() == names::kPlayButton; });
        if (!menu_.firstNamed(names::kPlayButton)) return;
        // The pause counts from the first frame that sees the button: seen at 10.0, it is clicked
        // on the first frame at 10.5 or later.
        if (menuSince_ < 0) menuSince_ = world.time();
        if (world.time() - menuSince_ < kMenuPause) return;
        click(world, names::kPlayButton);
        // A start far in the future keeps the difference below the pause until beforeFrame finds a
        // controller and resets it to -1.
        menuSince_ = world.time() + 1e9;  // once per visit
    }

    void startRun(World& world, Object& body, PlayerMovement& controller) {
        // Must come before the push, because closeRun acts on the last run in the list.
        closeRun(world, Ending::Reload);
        player_ = body.ref();
        Run run;
        run.number = static_cast<int>(runs_.size()) + 1;
        run.startedAt = world.time();
        run.coinsAtStart = run.coinsNow = numberIn(controller.scoreText->text());
        runs_.push_back(run);
        target_ = body.transform().position().x;
        // -1 means no video this run; the second draw happens only when the first succeeds.
        rewardAt_ =
            uniform(0, 1) < kRewardChance ? world.time() + uniform(kRewardEarliest, kRewardLatest) : -1;
    }

    void closeRun(World& world, Ending ending) {
        if (runs_.empty() || runs_.back().ending != Ending::Running) return;
        // A finished rewarded video pays and reloads the scene.
        if (ending == Ending::Reload && runs_.back().watchedReward) ending = Ending::Reward;
        runs_.back().ending = ending;
        runs_.back().endedAt = world.time();
    }

    void followRun(World& world, Object& body, PlayerMovement& controller) {
        lastTime_ = world.time();
        Run& run = runs_.back();
        // Read before the ending is checked, so coins credited after the end still count, while
        // the distance freezes.
        run.coinsNow = numberIn(controller.scoreText->text());
        if (run.ending != Ending::Running) return;
        run.distance = numberIn(controller.currentDistance->text());
        // A disabled controller is taken as an obstacle hit. It is tested first, so it also
        // decides for a disabled body below the fall height.
        if (!controller.enabled())
            closeRun(world, Ending::Obstacle);
        else if (body.transform().position().y < PlayerMovement::kFallHeight)
            closeRun(world, Ending::Fall);
    }

    TrackView look(World& world, Object& body, const PlayerMovement& controller, float lateralSpeed) {
        TrackView view;
        const glm::vec3 at = body.transform().position();
        view.x = at.x;
        view.forwardSpeed = controller.forwardSpeed;
        view.lateralSpeed = lateralSpeed;
        const Object* indicator = controller.shieldImage.get();
        // The shield is read off its on-screen indicator; without one the body counts as
        // unshielded.
        view.shielded = indicator && indicator->activeInHierarchy();
        const auto onTrack = [](const Object& object) {
            TrackThing::Kind kind{};
            return trackKind(object.tag(), kind);
        };
        for (WatchList::Entry& watched : track_.look(world, onTrack)) {
            Object* object = watched.object;
            TrackThing thing{TrackThing::Kind::Coin};
            if (!trackKind(object->tag(), thing.kind) || !object->activeInHierarchy()) continue;
            const glm::vec3 position = WatchList::positionOf(watched);
            thing.x = position.x;
            thing.ahead = position.z - at.z;
            if (thing.ahead > kSightAhead || thing.ahead < -kSightBehind) continue;
            if (thing.kind == TrackThing::Kind::Obstacle) {
                const auto* box = object->get<BoxCollider>();
                // Half the collider's world width: scale 2 with a box 1.5 wide gives 0.5 * 2 * 1.5
                // = 1.5. Without a box, a width of 1 is scaled instead.
                thing.halfWidth = 0.5f * object->transform().lossyScale().x * (box ? box->size().x : 1.f);
            }
            view.things.push_back(thing);
        }
        return view;
    }

    void steer(World& world, Object& body, PlayerMovement& controller) {
        Joystick* stick = controller.onScreenJoystick.get();
        const bool slider = stick && stick->object().activeInHierarchy();
        // The floor keeps `perInput` above zero for the division below, and the clamp's lower
        // bound under its upper one.
        const float side = std::max(controller.sideSpeed, 0.01f);
        // Full input moves sideways at sideSpeed with the stick, and at sideSpeed squared times the tilt.
        const float perInput = slider ? side : side * side;
        const float fullInput = slider ? 1.f : kComfortTilt;
        const double now = world.time();
        float input = 0.f;
        if (now >= nextLapse_) {
            lapseUntil_ = now + uniform(kLapseShortest, kLapseLongest);
            // Counted from the end of this lapse, so lapses never overlap.
            nextLapse_ = lapseUntil_ + wait(lapseEverySeconds_);
        }
        if (now >= nextSwerve_) {
            swerveUntil_ = now + uniform(kSwerveShortest, kSwerveLongest);
            nextSwerve_ = swerveUntil_ + wait(swerveEverySeconds_);
            // Heads for the edge on the side the body is already on; dead centre goes towards
            // positive x.
            swerveSign_ = body.transform().position().x >= 0.f ? 1.f : -1.f;
        }
        // A swerve wins over a lapse. In a lapse alone neither branch runs: the input stays 0 and
        // the target lane is kept.
        if (now < swerveUntil_) {
            input = swerveSign_ * (slider ? 1.f : kJerkTilt);
        } else if (now >= lapseUntil_) {
            const TrackView view = look(world, body, controller, perInput * fullInput);
            target_ = chooseLane(view, target_);
            // With sideSpeed 5 on tilt, perInput is 25 and the top speed 25 * 0.7 = 17.5. A gap of
            // 0.5 wants 6, an input of 0.24; a gap of 2 wants 24, is clamped to 17.5 and gives
            // 0.7.
            const float wanted =
                std::clamp(kSteerGain * (target_ - view.x), -view.lateralSpeed, view.lateralSpeed);
            input = wanted / perInput;
        }
        if (slider) {
            // Posted, as the host's own stick moves are: the stick moves at the input step.
            world.post([handle = Ref<Joystick>(*stick), input] {
                if (Joystick* target = handle.get()) target->setDeflection(input);
            });
            world.service<Input>().setTiltX(0.f);
        } else {
            world.service<Input>().setTiltX(input);
        }
    }

    void maybeWatchReward(World& world) {
        if (rewardAt_ < 0 || world.time() < rewardAt_) return;
        // Cleared so that a run clicks at most once; the flag set below lets closeRun tell the
        // video's reload from others.
        rewardAt_ = -1;
        click(world, names::kRewardButton);
        runs_.back().watchedReward = true;
    }

    // Every random choice of this bot draws from here in turn, so adding or reordering a draw
    // changes all later ones for a given seed.
    std::mt19937 random_;
    double lapseEverySeconds_;
    double swerveEverySeconds_;
    ObjectRef player_;
    std::vector<Run> runs_;
    double lastTime_ = 0;
    double menuSince_ = -1;
    double nextLapse_ = 0;
    double lapseUntil_ = 0;
    double nextSwerve_ = 0;
    double swerveUntil_ = 0;
    float swerveSign_ = 1.f;
    double rewardAt_ = -1;
    float target_ = 0.f;
    WatchList track_;
    WatchList menu_;
};

/// The runner's and the arena's bots side by side: each plays only where its mode is on screen.
class EveryModeBot final : public Bot {
public:
    EveryModeBot(std::uint32_t seed, BotSkill skill)
        : runner_(std::make_unique<RunnerBot>(seed, skill)), arena_(makeArenaBot(seed, skill)) {}
    void beforeFrame(World& world) override {
        runner_->beforeFrame(world);
        arena_->beforeFrame(world);
    }
    std::string account() const override { return runner_->account() + arena_->account(); }

private:
    std::unique_ptr<Bot> runner_;
    std::unique_ptr<Bot> arena_;
};

}  // namespace

// The world goes unused here, because beforeFrame receives it each frame.
std::unique_ptr<Bot> makeBot(World& /*world*/, std::uint32_t seed, BotSkill skill) {
    return std::make_unique<EveryModeBot>(seed, skill);
}

}  // namespace dash
