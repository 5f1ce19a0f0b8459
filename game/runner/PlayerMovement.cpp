/*
 * Drives the character from the start of a run to its end. `onStart` loads the saved totals and
 * hides the pop-ups, `onFrame` moves and steers, and the trigger and collision entries turn what
 * is touched into coins, timed effects or a crash. A run ends in `fallOffEnd` or `obstacleHit`,
 * which both set `isHit`, stop the spawners, ask the game manager for the reload and show the
 * card. `isHit` is the shared switch: it freezes the distance, and a coin change after it
 * refreshes the card.
 */
#include "game/runner/PlayerMovement.h"

#include <cmath>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Labels.h"
#include "game/common/Saturating.h"
#include "game/common/SavedKeys.h"
#include "game/common/Tags.h"
#include "game/menus/AdManager.h"

namespace dash {

namespace {
// Distance counts these ticks, not scene units: a 60 s run scores about 120 at whatever
// `forwardSpeed`.
constexpr float kDistanceTick = 0.5f;
constexpr int kCoinValue = 1;
constexpr int kMoneyValue = 50;
// Both the gain and the loss of a mystery box; a crash takes `kPenalty` instead.
constexpr int kBoxValue = 100;
// A penalty is only taken from at least this many coins, so it never leaves fewer than 2.
constexpr int kPenaltyThreshold = 102;
constexpr int kPenalty = 100;
constexpr int kAdEvery = 4;
// Shared by the coin burst and the pass-through window.
constexpr float kEffectSeconds = 4.f;
constexpr float kPopUpSeconds = 2.f;
constexpr float kBurstCoinWait = 0.2f;
constexpr float kBurstMoneyWait = 0.5f;
const glm::vec3 kThrow{0.f, 1.f, 1.f};
}  // namespace

void PlayerMovement::onStart() {
    showAdOnce = true;
    // A coin-burst gift hands the spawners back the waits the scene gave them, tuned or not.
    if (const CoinManager* coins = coinManager.get()) sceneCoinWait_ = coins->waitSeconds;
    if (const MoneyManager* money = moneyManager.get()) sceneMoneyWait_ = money->waitSeconds;
    plus100.object().setActive(false);
    minus100.object().setActive(false);
    if (TextLabel* popUp = plus50.get()) popUp->object().setActive(false);
    // `passThroughEnds_` is still 0 here, so this call hides the timer.
    showPassThroughTimer();
    // The template outlives a reload: a pass-through window cut short by the last one ends here.
    if (BoxCollider* collider = templateCollider()) collider->setTrigger(false);
    controllsChoice = saved::kControllsChoice.read(store());
    countForAd = saved::kCountForAd.read(store());
    currentBestDistance = saved::kBestDistance.read(store());
    Score = saved::kCoins.read(store());
    scoreText->setText(labels::coins(Score));
    bestDistance->setText(labels::best(currentBestDistance));
    callRepeating("Distance", 0.f, kDistanceTick, [this] { Distance(); });
}

void PlayerMovement::onFrame() {
    Transform& placement = object().transform();
    const float dt = deltaTime();
    // Every choice other than `kSlider` steers by tilt.
    if (controllsChoice == saved::kSlider) {
        placement.setPosition(placement.position() + glm::vec3(0.f, 0.f, 1.f) * forwardSpeed * dt);
        const float h = onScreenJoystick->horizontal();
        placement.translate(glm::vec3(1.f, 0.f, 0.f) * sideSpeed * h * dt, Space::Self);
    } else {
        onScreenJoystick.object().setActive(false);
        placement.setPosition(placement.position() + glm::vec3(0.f, 0.f, 1.f) * forwardSpeed * dt);
        // With `sideSpeed` 3, tilt 0.5 and a 0.02 s frame, `dirX` is 1.5 and the step is 3 * 1.5 *
        // 0.02 = 0.09; the slider at 0.5 would give 0.03.
        dirX = world().service<Input>().tiltX() * sideSpeed;
        placement.translate(glm::vec3(1.f, 0.f, 0.f) * sideSpeed * dirX * dt, Space::Self);
    }
    if (placement.position().y < kFallHeight) fallOffEnd();
    showPassThroughTimer();
}

void PlayerMovement::showPassThroughTimer() {
    TextLabel* timer = passThroughTimer.get();
    if (!timer) return;
    const double left = passThroughEnds_ - world().time();
    if (left <= 0.0) {
        if (timer->object().activeSelf()) timer->object().setActive(false);
        return;
    }
    // Rounding up keeps the count from showing 0 while the window is open: 3.2 s left reads 4, and
    // 0.1 s reads 1.
    std::string text = "PASS THROUGH " + std::to_string(static_cast<int>(std::ceil(left)));
    // Called every frame, but the label is only touched when the whole second changes.
    if (timer->text() != text) timer->setText(std::move(text));
    if (!timer->object().activeSelf()) timer->object().setActive(true);
}

void PlayerMovement::Distance() {
    if (isHit) return;
    distanceTravelled = saturatingAdd(distanceTravelled, 1);
    currentDistance->setText(labels::distance(distanceTravelled));
}

void PlayerMovement::fallOffEnd() {
    // Runs in every frame of the fall; each step is safe to repeat.
    if (!isHit) {
        // Reached only while the run is still on, so a crash already recorded is not retold as a
        // fall.
        fell_ = true;
        // The camera stays above the ground instead of following the character under it.
        if (Object* camera = mainCamera.get(); camera && camera->parent() == &object()) camera->detach();
    }
    keepBestDistance();
    isHit = true;
    // `EndGame` ignores repeats, so calling it in each frame of the fall still gives one reload.
    gameManager->EndGame();
    stopSpawners();
    showRunEnd();
}

void PlayerMovement::stopSpawners() {
    obstacleManager->setEnabled(false);
    coinManager->setEnabled(false);
    moneyManager->setEnabled(false);
    giftManager->setEnabled(false);
    misteryBoxManager->setEnabled(false);
}

void PlayerMovement::showRunEnd() {
    if (!runEndCard.get()) return;
    RunSummary run;
    run.fell = fell_;
    run.distance = distanceTravelled;
    run.coinsGathered = coinsGathered_;
    run.crashCost = crashCost_;
    // `keepBestDistance` leaves `currentBestDistance` alone, so this stays the best from before
    // the run: with 80 stored and a run of 95, 95 is saved and the card gets 80.
    run.bestBefore = currentBestDistance;
    runEndCard->Show(run);
}

void PlayerMovement::keepBestDistance() {
    if (distanceTravelled <= currentBestDistance) return;
    saved::kBestDistance.write(store(), distanceTravelled);
    bestDistance->setText(labels::best(distanceTravelled));
}

void PlayerMovement::updateCoins(int change) {
    Score = saturatingAdd(Score, change);
    scoreText->setText(labels::coins(Score));
    saved::kCoins.write(store(), Score);
    // Only gains enter `coinsGathered_`; a crash penalty is tallied in `crashCost_` by
    // `obstacleHit`, and a mystery box loss in neither.
    if (change > 0) {
        coinsGathered_ = saturatingAdd(coinsGathered_, change);
        scoreText->pulse();
    }
    if (isHit) showRunEnd();  // a pickup after the end still counts, and the card says so
}

void PlayerMovement::destroyOther(const Contact& contact) {
    if (Object* other = contact.other.get()) world().destroy(*other);
}

// Returns null, after logging, when the template or its collider is absent; callers have to check.
BoxCollider* PlayerMovement::templateCollider() {
    Object* pattern = obstacleTemplate.get();
    BoxCollider* collider = pattern ? pattern->get<BoxCollider>() : nullptr;
    if (!collider)
        log("PlayerMovement: obstacleTemplate has no box collider; set it to the obstacle template");
    return collider;
}

void PlayerMovement::onTriggerEntry(const Contact& contact) {
    const Tag tag = contact.otherTag;
    if (tag == tags::kCoin) {
        coinCollectSound->play();
        destroyOther(contact);
        updateCoins(kCoinValue);
        if (CoinFlight* flight = coinFlight.get()) flight->Send();
    }
    if (tag == tags::kMoney) {
        moneyCollectionSound->play();
        destroyOther(contact);
        updateCoins(kMoneyValue);
        if (plus50.get()) start(PopUpTextPlus50());
    }
    if (tag == tags::kGift) {
        // The upper bound is exclusive, so `r` is 0 or 1.
        const int r = random().range(0, 2);
        if (r == 1) {
            log("coins");
            start(CoinSpawnerWave());
        } else {
            log("obstacles");
            start(MakeObstaclesTrigger());
        }
        giftCollectSound->play();
        destroyOther(contact);
    }
    if (tag == tags::kMisteryBox) collectMisteryBox(contact);
    if (tag == tags::kShield) {
        shieldPickedUp = true;
        shieldImage->setActive(true);
        destroyOther(contact);
    }
}

void PlayerMovement::collectMisteryBox(const Contact& contact) {
    misteryBoxCollectionSound->play();
    // Drawn even when the first-time rule below overrides it, so the order of random draws stays
    // the same either way.
    winMoney = random().range(0, 2);
    if (saved::kMisteryBoxFirstTime.read(store()) == saved::kYes) {
        winMoney = 1;
        saved::kMisteryBoxFirstTime.write(store(), saved::kNo);
    }
    if (winMoney == 1) {
        updateCoins(kBoxValue);
        start(PopUpTextPlus100());
    } else if (Score >= kPenaltyThreshold) {
        updateCoins(-kBoxValue);
        start(PopUpTextMinus100());
    }
    destroyOther(contact);
}

void PlayerMovement::onCollisionEntry(const Contact& contact) {
    // While the trigger flag is on, obstacles arrive in `onTriggerEntry` instead, which has no
    // branch for their tag; that is what lets the character pass.
    if (contact.otherTag == tags::kObstacle) obstacleHit(contact);
}

void PlayerMovement::obstacleHit(const Contact& contact) {
    // A shield absorbs exactly one hit: the obstacle goes, the shield is spent, and the run
    // continues without penalty.
    if (shieldPickedUp) {
        destroyOther(contact);
        shieldPickedUp = false;
        shieldImage->setActive(false);
        return;
    }
    if (Score >= kPenaltyThreshold) {
        // Tallied before `updateCoins`, which redraws the card if the run is already over.
        crashCost_ = saturatingAdd(crashCost_, kPenalty);
        updateCoins(-kPenalty);
        start(PopUpTextMinus100());
    }
    // Written from the start-up value every time, so a second contact writes the same number again.
    saved::kCountForAd.write(store(), saturatingAdd(countForAd, 1));
    // A run that starts with 3 saves 4 and asks for nothing; the next reads 4, saves 5, replaces
    // it with 1 and asks for the advertisement.
    if (countForAd == kAdEvery) {
        saved::kCountForAd.write(store(), 1);
        log(showAdOnce);
        log(countForAd);
        // `countForAd` stays at 4 for the whole run, so this flag is what stops a second contact
        // from asking again.
        if (showAdOnce) {
            if (Object* carrier = adManager.get(); carrier && carrier->get<AdManager>())
                carrier->get<AdManager>()->PlayInterstitialAd();
            else
                log("PlayerMovement: adManager does not carry an AdManager; no advertisement asked for");
            showAdOnce = false;
        }
    }
    obstacleHitSound->play();
    vibrate(world());
    keepBestDistance();
    isHit = true;
    shakeCamera->ShakeIt();
    // Camera and light are released before the impulse, or they would be thrown along with the
    // character.
    mainCamera->detach();
    light->detach();
    rb->setUseGravity(false);
    rb->addImpulse(kThrow, Space::Self);
    Object* obstacle = contact.other.get();
    if (RigidBody* body = obstacle ? obstacle->get<RigidBody>() : nullptr) {
        body->setUseGravity(false);
        body->addImpulse(kThrow, Space::Self);
    }
    gameManager->EndGame();
    stopSpawners();
    // The fall path leaves the component enabled; here it is switched off once the body has been
    // thrown.
    setEnabled(false);
    showRunEnd();
}

// Restores the waits read at start-up, not those found on entry, so a burst begun during another
// cannot mistake 0.2 s for the scene's own wait.
Routine PlayerMovement::CoinSpawnerWave() {
    coinManager->waitSeconds = kBurstCoinWait;
    moneyManager->waitSeconds = kBurstMoneyWait;
    co_await seconds(kEffectSeconds);
    coinManager->waitSeconds = sceneCoinWait_;
    moneyManager->waitSeconds = sceneMoneyWait_;
}

Routine PlayerMovement::MakeObstaclesTrigger() {
    // Stored as an end time, so a later gift moves it: one at 10 s sets 14, another at 12 s sets
    // 16.
    passThroughEnds_ = world().time() + kEffectSeconds;
    showPassThroughTimer();
    if (BoxCollider* collider = templateCollider()) collider->setTrigger(true);
    co_await seconds(kEffectSeconds);
    if (BoxCollider* collider = templateCollider()) collider->setTrigger(false);
    // Obstacles are solid again even while a later gift's window still counts: the timer says so.
    passThroughEnds_ = 0.0;
    showPassThroughTimer();
}

Routine PlayerMovement::PopUpTextPlus100() {
    plus100.object().setActive(true);
    co_await seconds(kPopUpSeconds);
    plus100.object().setActive(false);
}

// Does not check the optional label itself; the caller starts it only when `plus50` is set.
Routine PlayerMovement::PopUpTextPlus50() {
    plus50.object().setActive(true);
    co_await seconds(kPopUpSeconds);
    plus50.object().setActive(false);
}

// Serves both the losing mystery box and the crash penalty, which each take 100 coins.
Routine PlayerMovement::PopUpTextMinus100() {
    minus100.object().setActive(true);
    co_await seconds(kPopUpSeconds);
    minus100.object().setActive(false);
}

}  // namespace dash
