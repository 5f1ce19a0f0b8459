#pragma once

#include "engine/audio/SoundSource.h"
#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// On the arena character: an enemy's touch ends the game. The first touch counts towards the arena's
/// advertisement cadence, every touch vibrates, a total above 150 loses 150 once, and 0.8 seconds after
/// a touch time stops and the game-over menu shows.
class PlayerDie : public Behaviour {
    DASH_COMPONENT(PlayerDie, Behaviour)

    /// Hidden until the game-over step.
    ObjectRef gameOverMenu;
    /// The object that carries the ad manager.
    ObjectRef adManager;
    /// The coin-loss notice; only its object is shown.
    Ref<TextLabel> loseMoneyText;
    /// Played at the game-over step unless this game over asked for an advertisement.
    Ref<SoundSource> gameoverSound;

    static void describe(Fields<PlayerDie>& f) {
        f("gameOverMenu", &PlayerDie::gameOverMenu)("adManager", &PlayerDie::adManager)(
            "loseMoneyText", &PlayerDie::loseMoneyText)("gameoverSound", &PlayerDie::gameoverSound);
    }

    /// The counter value at which an advertisement is asked for and the counter starts again at 1.
    static constexpr int kAdEvery = 4;
    /// The loss is taken only from a total above this.
    static constexpr int kLossThreshold = 150;
    static constexpr int kLoss = 150;

protected:
    void onStart() override;
    void onCollisionEntry(const Contact& contact) override;

private:
    void countGameOver();
    Routine GameOver();
    void EndGame();

    /// From a touch to the game-over step, in game seconds; not for the scene author.
    float waitSeconds = 0.8f;
    int countForAd = 1;
    bool showAdOnce = true;
    bool lostMoneyOnce = false;
    bool increaseCountOnce = true;
    bool adPlaying = false;
    int score = 0;
};

}  // namespace dash
