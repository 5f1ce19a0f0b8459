/*
 * Plays the arena through its on-screen joystick and fire button and keeps a record of each game.
 * In each frame that has a gun, beforeFrame refreshes the signs, opens a new record if the
 * character is a different object, and lets watch count what changed. With the game over menu up
 * it closes the record, releases the fire button and, after a pause, presses restart; otherwise it
 * steers towards a target and fires when lined up. Button input is posted to the world instead of
 * being applied at once. account turns the records into text.
 */
#include "game/arena/ArenaBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/SimulatedAds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/AnimationPlayer.h"
#include "engine/look/Look.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "game/arena/CollectMoney.h"
#include "game/arena/EnemyHealth.h"
#include "game/arena/Shooting.h"
#include "game/common/ObjectNames.h"
#include "game/common/Tags.h"
#include "game/common/WatchList.h"
#include "game/runner/PlayerRotation.h"

namespace dash {

namespace {

constexpr float kPi = 3.14159265f;
// Enemies closer than this come first; further off, gifts and money are worth a shot.
constexpr float kThreatRange = 30.f;
// Degrees of aim error that take the stick all the way over.
constexpr float kFullTurnDegrees = 15.f;
// Fires while the line of fire passes this close to the target.
constexpr float kOnTarget = 0.35f;
// A finger stays down (or up) at least this long: the control fires on every press.
constexpr double kFingerSeconds = 0.3;
// Seconds the game over menu stays up, with no advertisement showing, before restart is pressed.
constexpr double kRestartPause = 1.2;
// Lapses: hands still for a few seconds; in the arena that is how a fair player gets overrun.
constexpr double kLapseShortest = 2.0;
constexpr double kLapseLongest = 6.0;

// x comes first in atan2 so that 0 degrees lies along +z and 90 along +x, the same convention as
// aimHeading.
float headingOf(float x, float z) {
    return std::atan2(x, z) * 180.f / kPi;
}

// Brings a difference of headings to the short way round: 340 becomes -20. Both 180 and -180 are
// left as they are.
float wrapDegrees(float degrees) {
    while (degrees > 180.f)
        degrees -= 360.f;
    while (degrees < -180.f)
        degrees += 360.f;
    return degrees;
}

// The tally of one game. endedAt stays negative while the game runs, and closeGame and account
// test for that. money holds one value for each piece paid out.
struct Game {
    int number = 0;
    double startedAt = 0;
    double endedAt = -1;
    int coinsAtStart = 0;
    int coinsNow = 0;
    int kills = 0;
    int gifts = 0;
    int waves = 0;
    std::vector<int> money;
    bool lostCoins = false;
    bool advertisement = false;
};

// Reads the first number in a label, so "COINS 150" gives 150; text without a digit or minus sign
// gives 0.
int numberIn(const std::string& text) {
    const std::size_t digit = text.find_first_of("-0123456789");
    return digit == std::string::npos ? 0 : std::atoi(text.c_str() + digit);
}

class ArenaBot final : public Bot {
public:
    ArenaBot(std::uint32_t seed, BotSkill skill) : random_(seed), skill_(skill) { nextLapse_ = lapseWait(); }

    void beforeFrame(World& world) override {
        Shooting* gun = findGun(world);
        if (!gun) return;
        // This comes before everything else because startGame, watch and control look names up in
        // signs_; a name they ask for belongs in this filter.
        signs_.look(world, [](const Object& object) {
            const std::string& name = object.name();
            return name == names::kGameOverMenu || name == names::kWaveSign ||
                   name == names::kLoseMoneyText || name == names::kCoins || name == names::kFireButton;
        });
        Object& body = gun->object();
        // A different character object marks a new game. This also puts a first record into games_
        // before watch takes its last element.
        if (!(body.ref() == character_)) startGame(world, body);
        // Runs before the menu test, so a kill in the frame the menu appears still counts, and so
        // does an advertisement shown while the menu is up.
        watch(world);
        if (Object* menu = signs_.firstNamed(names::kGameOverMenu)) {
            closeGame(world);
            letGo(world);
            restartAfterPause(world, *menu);
            return;
        }
        aimAndFire(world, body);
    }

    std::string account() const override {
        std::string text;
        int deaths = 0, ads = 0, waves = 0, gifts = 0, kills = 0;
        std::vector<int> money;
        for (const Game& game : games_) {
            char line[240];
            // A game still running is measured up to the last frame watched.
            const double seconds = (game.endedAt < 0 ? lastTime_ : game.endedAt) - game.startedAt;
            std::snprintf(line, sizeof line,
                          "arena game %d: %.1f s, %s, %s, %s, money %s, coins %+d (total %d)%s%s, %s\n",
                          game.number, seconds, counted(game.waves, "wave").c_str(),
                          counted(game.kills, "kill").c_str(), counted(game.gifts, "gift").c_str(),
                          moneyText(game.money).c_str(), game.coinsNow - game.coinsAtStart, game.coinsNow,
                          game.lostCoins ? ", lost 150" : "",
                          game.advertisement ? ", advertisement shown" : "",
                          game.endedAt < 0 ? "still playing" : "overrun");
            text += line;
            deaths += game.endedAt < 0 ? 0 : 1;
            ads += game.advertisement ? 1 : 0;
            waves += game.waves;
            gifts += game.gifts;
            kills += game.kills;
            money.insert(money.end(), game.money.begin(), game.money.end());
        }
        if (!games_.empty()) {
            char line[240];
            std::snprintf(line, sizeof line, "arena: %s, %s, %s, %s, %s, money %s, %s\n",
                          counted(static_cast<int>(games_.size()), "game").c_str(),
                          counted(deaths, "death").c_str(), counted(waves, "wave").c_str(),
                          counted(kills, "kill").c_str(), counted(gifts, "gift").c_str(),
                          moneyText(money).c_str(), counted(ads, "advertisement").c_str());
            text += line;
        }
        return text;
    }

private:
    /// "1 wave", "2 waves".
    static std::string counted(int count, const char* noun) {
        return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
    }

    /// "3 x 25 + 2 x 10": how many pieces of each value, the largest first.
    static std::string moneyText(std::vector<int> values) {
        if (values.empty()) return "none";
        // Sorting downwards puts equal values side by side, so each run becomes one term: 10, 25,
        // 10, 25, 25 gives "3 x 25 + 2 x 10".
        std::sort(values.rbegin(), values.rend());
        std::string text;
        for (std::size_t i = 0; i < values.size();) {
            std::size_t same = i;
            while (same < values.size() && values[same] == values[i])
                ++same;
            text +=
                (text.empty() ? "" : " + ") + std::to_string(same - i) + " x " + std::to_string(values[i]);
            i = same;
        }
        return text;
    }

    // The generator yields 32-bit values, so dividing by 2^32 gives a number from 0 up to but not
    // including 1.
    double unit() { return static_cast<double>(random_()) / 4294967296.0; }
    double uniform(double low, double high) { return low + (high - low) * unit(); }
    // Draws the wait from an exponential distribution with a mean of 60 / lapsesPerMinute seconds.
    // At 2 lapses a minute the mean is 30, and a draw of 0.5 gives about 20.8 s. Since unit()
    // stays below 1, the logarithm never gets 0. A rate of zero or less gives a wait too long to
    // ever run out.
    double lapseWait() {
        if (!(skill_.lapsesPerMinute > 0)) return 1e18;
        return -(60.0 / skill_.lapsesPerMinute) * std::log(1.0 - unit());
    }

    static Shooting* findGun(const World& world) { return world.firstActive<Shooting>(); }

    Button* control(std::string_view name) const {
        Object* object = signs_.firstNamed(name);
        return object ? object->get<Button>() : nullptr;
    }

    // Ends the previous record if it is still open, then clears what was remembered about the old
    // scene. The lapse times are kept, so lapses run on across games.
    void startGame(World& world, Object& body) {
        closeGame(world);
        character_ = body.ref();
        Game game;
        game.number = static_cast<int>(games_.size()) + 1;
        game.startedAt = world.unscaledTime();
        game.coinsAtStart = game.coinsNow = coinLabel();
        games_.push_back(game);
        seenDying_.clear();
        seenGifts_.clear();
        seenMoney_.clear();
        waveShown_ = lossShown_ = adShown_ = false;
        menuSince_ = -1;
        fingerDown_ = false;
        // Far in the past, so the minimum hold time doesn't delay the first press.
        fingerSince_ = -1e9;
    }

    // Called in each frame the menu is up; only the first call sets the end time.
    void closeGame(World& world) {
        if (games_.empty() || games_.back().endedAt >= 0) return;
        games_.back().endedAt = world.unscaledTime();
    }

    int coinLabel() const {
        Object* label = signs_.firstNamed(names::kCoins);
        const TextLabel* text = label ? label->get<TextLabel>() : nullptr;
        return text ? numberIn(text->text()) : 0;
    }

    /// Reads the screen: signs, the coin label, enemies falling, gifts opening, money paying out.
    void watch(World& world) {
        lastTime_ = world.unscaledTime();
        Game& game = games_.back();
        game.coinsNow = coinLabel();
        const bool wave = signs_.firstNamed(names::kWaveSign) != nullptr;
        // Signs stay up for many frames, so only the change from hidden to shown counts as a new
        // wave. The loss text and the advertisement below work the same way.
        if (wave && !waveShown_) ++game.waves;
        waveShown_ = wave;
        const bool loss = signs_.firstNamed(names::kLoseMoneyText) != nullptr;
        if (loss && !lossShown_) game.lostCoins = true;
        lossShown_ = loss;
        const SimulatedAds* ads = world.findService<SimulatedAds>();
        // Rewarded advertisements are left out of the tally.
        const bool ad = ads && ads->showing() && !ads->showing()->rewarded;
        if (ad && !adShown_) game.advertisement = true;
        adShown_ = ad;
        std::set<std::uint64_t> giftsNow;
        for (WatchList::Entry& entry : watched(world)) {
            Object* object = entry.object;
            // A gift that is switched off is skipped here too, and so counts as gone below.
            if (!object->activeInHierarchy()) continue;
            // Packs index and generation into one key, widening the index first so that it fits
            // the upper half: index 3, generation 2 gives 12884901890.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(object->ref().index()) << 32) | object->ref().generation();
            if (object->tag() == tags::kGift) giftsNow.insert(key);
            // insert reports true only for a new key, so an enemy counts once however many frames
            // its death clip lasts.
            if (object->get<EnemyHealth>() && dying(*object) && seenDying_.insert(key).second) ++game.kills;
            // A piece of money whose picture is switched off has been paid out; its key keeps it
            // from being counted again in later frames.
            if (const auto* money = object->get<CollectMoney>())
                if (const Look* part = money->renderer1.get(); part && !part->enabled())
                    if (seenMoney_.insert(key).second) game.money.push_back(money->amounToAdd);
        }
        // A gift that is gone was shot (the arena removes gifts no other way).
        for (std::uint64_t key : seenGifts_)
            if (!giftsNow.count(key)) ++game.gifts;
        // This frame's gifts become the set to compare with next time, so the swap has to follow
        // the comparison.
        seenGifts_ = std::move(giftsNow);
    }

    // An enemy counts as dying while its animation player plays the death clip. watch uses this to
    // count kills, and choose to stop aiming at it.
    static bool dying(const Object& enemy) {
        const AnimationPlayer* player = enemy.getInChildren<AnimationPlayer>();
        return player && player->playing() == EnemyHealth::DEATH;
    }

    struct Target {
        glm::vec3 at{0.f};
        float distance = 1e9f;
        bool found = false;
    };

    /// Enemies, gifts and money: all the screen shows that the bot reads or shoots at.
    std::vector<WatchList::Entry>& watched(World& world) {
        return arena_.look(world, [](const Object& object) {
            return object.tag() == tags::kGift || object.get<EnemyHealth>() || object.get<CollectMoney>();
        });
    }

    // Finds the nearest living enemy and the nearest loot by ground distance, ignoring height. An
    // enemy at 20 wins over any loot; one at 40 gives way to a gift even at 50, but is still
    // chosen when there is no loot.
    Target choose(World& world, const glm::vec3& from) {
        Target enemy, loot;
        for (WatchList::Entry& entry : watched(world)) {
            Object* object = entry.object;
            if (!object->activeInHierarchy()) continue;
            const bool isEnemy = object->get<EnemyHealth>() != nullptr && !dying(*object);
            const auto* money = object->get<CollectMoney>();
            // Money whose picture is off is already collected and no longer a target.
            const bool isLoot = object->tag() == tags::kGift ||
                                (money && money->renderer1.get() && money->renderer1->enabled());
            if (!isEnemy && !isLoot) continue;
            const glm::vec3 at = WatchList::positionOf(entry);
            const float distance = std::hypot(at.x - from.x, at.z - from.z);
            Target& best = isEnemy ? enemy : loot;
            if (distance < best.distance) best = {at, distance, true};
        }
        if (enemy.found && (enemy.distance < kThreatRange || !loot.found)) return enemy;
        return loot;
    }

    void aimAndFire(World& world, Object& body) {
        const double now = world.unscaledTime();
        Joystick* stick = stickOf(body);
        // The next lapse is timed from the end of this one, so two lapses never overlap.
        if (now >= nextLapse_) {
            lapseUntil_ = now + uniform(kLapseShortest, kLapseLongest);
            nextLapse_ = lapseUntil_ + lapseWait();
        }
        if (now < lapseUntil_) {
            // The stick has to be centred, or the character would go on turning with the last
            // deflection.
            if (stick) stick->setDeflection(0.f);
            finger(world, false);
            return;
        }
        const glm::vec3 from = body.transform().position();
        const Target target = choose(world, from);
        if (!target.found) {
            if (stick) stick->setDeflection(0.f);
            finger(world, false);
            return;
        }
        const glm::vec3 forward = body.transform().forward();
        const float gunOffset = gunSide(body);
        const float wanted = aimHeading(target.at.x - from.x, target.at.z - from.z, gunOffset);
        // Without the wrap, a wanted heading of 170 seen from -170 would give 340, a turn the long
        // way round, instead of -20.
        const float error = wrapDegrees(wanted - headingOf(forward.x, forward.z));
        // Deflection shrinks with the error, so the turn eases off near the target: 6 degrees
        // gives 0.4, and 15 or more gives 1.
        if (stick) stick->setDeflection(std::clamp(error / kFullTurnDegrees, -1.f, 1.f));
        const float miss = target.distance * std::sin(std::abs(error) * kPi / 180.f);
        finger(world, miss < kOnTarget);
    }

    static Joystick* stickOf(Object& body) {
        const auto* turner = body.get<PlayerRotation>();
        return turner ? turner->onScreenJoystick.get() : nullptr;
    }

    /// How far right of the character's centre the right gun fires from.
    static float gunSide(Object& body) {
        // Projects the gun's offset onto the character's right-hand direction, so the result
        // doesn't depend on where the character faces; it is negative for a point on the left.
        const Shooting* gun = body.get<Shooting>();
        const Object* start = gun ? gun->rightBulletStartPoint.get() : nullptr;
        if (!start) return 0.f;
        return glm::dot(start->transform().position() - body.transform().position(),
                        body.transform().right());
    }

    // Asks for the fire button to be down or up. Nothing happens if it already is, or if the last
    // change is under kFingerSeconds old; aimAndFire asks again in later frames.
    void finger(World& world, bool down) {
        const double now = world.unscaledTime();
        if (down == fingerDown_ || now - fingerSince_ < kFingerSeconds) return;
        Button* fire = control(names::kFireButton);
        // Leaves fingerDown_ unchanged when there is no button, so the request can be repeated.
        if (!fire) return;
        fingerDown_ = down;
        // Captures a Ref and not a pointer, since the button may be gone by the time the posted
        // call runs.
        fingerSince_ = now;
        // Presses land inside the frame, as the host's own input does.
        world.post([handle = Ref<Button>(*fire), down] {
            if (Button* button = handle.get()) button->setHeld(down);
        });
    }

    void letGo(World& world) {
        if (!fingerDown_) return;
        // Cancels the minimum hold time, so the release goes out at once when the game ends.
        fingerSince_ = -1e9;
        finger(world, false);
    }

    void restartAfterPause(World& world, Object& /*menu*/) {
        const SimulatedAds* ads = world.findService<SimulatedAds>();
        if (ads && ads->showing()) return;  // watching the advertisement to its end
        // The pause starts in the first frame that has the menu and no advertisement.
        if (menuSince_ < 0) menuSince_ = world.unscaledTime();
        if (world.unscaledTime() - menuSince_ < kRestartPause) return;
        // A start time far in the future keeps the elapsed time negative, which blocks further
        // presses until startGame sets menuSince_ back to -1.
        menuSince_ = world.unscaledTime() + 1e9;  // once per game over
        // The button is looked up when the posted call runs, not now.
        world.post([&world] {
            if (Object* restart = world.find(names::kRestartButton))
                if (Button* button = restart->get<Button>()) button->click();
        });
    }

    // Used only for when lapses come and how long they last; an extra draw anywhere shifts all
    // later ones.
    std::mt19937 random_;
    BotSkill skill_;
    ObjectRef character_;
    std::vector<Game> games_;
    std::set<std::uint64_t> seenDying_, seenGifts_, seenMoney_;
    // Whether each was up in the previous frame, for spotting the moment it appears.
    bool waveShown_ = false, lossShown_ = false, adShown_ = false;
    double lastTime_ = 0;
    // Negative until the menu has been seen in this game.
    double menuSince_ = -1;
    double nextLapse_ = 0;
    double lapseUntil_ = 0;
    bool fingerDown_ = false;
    double fingerSince_ = -1e9;
    WatchList arena_;
    // The signs, labels and controls it reads by name every frame.
    WatchList signs_;
};

}  // namespace

// Turns the character left of the straight heading by the angle the offset takes up at that
// distance. With the gun 1 to the right and the target 2 ahead, asin(1/2) is 30 degrees, so the
// heading is -30.
float aimHeading(float toTargetX, float toTargetZ, float gunOffset) {
    const float distance = std::hypot(toTargetX, toTargetZ);
    const float straight = headingOf(toTargetX, toTargetZ);
    // Keeps the ratio below within the range of asin, and also avoids dividing by a distance of
    // zero.
    if (distance <= std::abs(gunOffset)) return straight;
    return straight - std::asin(gunOffset / distance) * 180.f / kPi;
}

std::unique_ptr<Bot> makeArenaBot(std::uint32_t seed, BotSkill skill) {
    return std::make_unique<ArenaBot>(seed, skill);
}

}  // namespace dash
