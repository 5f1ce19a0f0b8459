/*
 * Turns an enemy's touch into the end of a game. The collision handler settles the saved counter
 * and the coins at once, then starts a coroutine that waits before it stops time and shows the
 * menu. Flags reset at start limit the counting and the coin loss to one touch each, and adPlaying
 * carries the counter's outcome to the delayed step.
 */
#include "game/arena/PlayerDie.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Vibration.h"
#include "game/common/Saturating.h"
#include "game/common/SavedKeys.h"
#include "game/common/Tags.h"
#include "game/menus/AdManager.h"

namespace dash {

void PlayerDie::onStart() {
    showAdOnce = true;
    increaseCountOnce = true;
    adPlaying = false;
    lostMoneyOnce = false;
    countForAd = saved::kCountForAdGame2.read(store());
}

void PlayerDie::onCollisionEntry(const Contact& contact) {
    if (contact.otherTag != tags::kEnemy) return;
    if (increaseCountOnce) countGameOver();
    vibrate(world());
    score = saved::kCoins.read(store());
    // A total of 151 drops to 1 while 150 stays whole, so the loss cannot make the total negative.
    if (score > kLossThreshold && !lostMoneyOnce) {
        loseMoneyText.object().setActive(true);
        lostMoneyOnce = true;
        score = saturatingAdd(score, -kLoss);
    }
    saved::kCoins.write(store(), score);
    start(GameOver());
}

void PlayerDie::countGameOver() {
    saved::kCountForAdGame2.write(store(), saturatingAdd(countForAd, 1));
    log(countForAd);
    // Tests the value read at start, not the one just written: a stored 3 becomes 4 with no
    // advertisement, while a stored 4 is written as 5 and then as 1.
    if (countForAd == kAdEvery) {
        adPlaying = true;
        saved::kCountForAdGame2.write(store(), 1);
        if (showAdOnce) {
            if (AdManager* ads = adManager->get<AdManager>())
                ads->PlayInterstitialAd();
            else
                log("PlayerDie: the adManager object carries no AdManager; no advertisement is asked for");
            showAdOnce = false;
        }
    }
    increaseCountOnce = false;
}

Routine PlayerDie::GameOver() {
    // One run per touch; with time stopped the wait never ends, so in practice the step runs once.
    for (;;) {
        co_await seconds(waitSeconds);
        EndGame();
    }
}

void PlayerDie::EndGame() {
    if (!adPlaying) gameoverSound->play();
    world().setTimeScale(0.f);
    gameOverMenu->setActive(true);
}

}  // namespace dash
