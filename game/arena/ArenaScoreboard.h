#pragma once

#include <vector>

#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// What this arena game has made (kills, money, the wave reached), on the HUD while it runs and on the
/// game-over panel at its end. When the panel shows it covers the HUD: the controls under it and the
/// wave sign go, so that nothing fires or shouts behind it, and the panel states the coins now held
/// (the coin label keeps the total from before the loss).
class ArenaScoreboard : public Behaviour {
    DASH_COMPONENT(ArenaScoreboard, Behaviour)

    /// "KILLS n" on the HUD.
    Ref<TextLabel> killsText;
    /// "WAVE n" on the HUD.
    Ref<TextLabel> waveText;
    /// The game-over panel; the scoreboard fills it the frame it shows.
    ObjectRef gameOverMenu;
    /// The panel's lines: this game's figures, the coin loss and why, and the coins now held.
    Ref<TextLabel> gameOverStats;
    Ref<TextLabel> gameOverLoss;
    Ref<TextLabel> gameOverCoins;
    /// Whether this game took the coin loss: its notice is shown when it did.
    ObjectRef loseMoneyText;
    /// What the panel covers: hidden once it shows.
    std::vector<ObjectRef> hud;

    static void describe(Fields<ArenaScoreboard>& f) {
        f("killsText", &ArenaScoreboard::killsText)("waveText", &ArenaScoreboard::waveText)(
            "gameOverMenu", &ArenaScoreboard::gameOverMenu)("gameOverStats", &ArenaScoreboard::gameOverStats)(
            "gameOverLoss", &ArenaScoreboard::gameOverLoss)("gameOverCoins", &ArenaScoreboard::gameOverCoins)(
            "loseMoneyText", &ArenaScoreboard::loseMoneyText)("hud", &ArenaScoreboard::hud);
    }

    /// An enemy's tenth hit.
    void EnemyKilled();
    /// Money shot and added to the total.
    void MoneyCollected(int amount);
    /// A wave was announced.
    void WaveStarted();

    int kills() const { return kills_; }
    int money() const { return money_; }
    /// The wave the game is in: 1 before the first announcement, one more with each.
    int wave() const { return wave_; }

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    void showHud();
    void fillGameOver();

    int kills_ = 0;
    int money_ = 0;
    int wave_ = 1;
    bool gameOverShown_ = false;
};

}  // namespace dash
