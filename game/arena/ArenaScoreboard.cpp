/*
 * Counts kills, money and waves for one arena game and writes them to labels. The event methods
 * update the counts, and those shown during play refresh the HUD at once. When the game over menu
 * becomes active, onLateFrame fills in its panel once and hides the HUD objects.
 */
#include "game/arena/ArenaScoreboard.h"

#include <string>

#include "engine/core/Object.h"
#include "game/common/Saturating.h"
#include "game/common/SavedKeys.h"

namespace dash {

void ArenaScoreboard::onStart() {
    showHud();
}

void ArenaScoreboard::EnemyKilled() {
    kills_ = saturatingAdd(kills_, 1);
    showHud();
}

void ArenaScoreboard::MoneyCollected(int amount) {
    // No HUD refresh here, because money appears only on the game over panel.
    money_ = saturatingAdd(money_, amount);
}

void ArenaScoreboard::WaveStarted() {
    wave_ = saturatingAdd(wave_, 1);
    showHud();
}

void ArenaScoreboard::showHud() {
    if (TextLabel* kills = killsText.get()) kills->setText("KILLS " + std::to_string(kills_));
    if (TextLabel* wave = waveText.get()) wave->setText("WAVE " + std::to_string(wave_));
}

// Late frame hooks still run with time stopped and come after the timed calls: the panel is filled in
// the very frame the game over shows it.
void ArenaScoreboard::onLateFrame() {
    if (gameOverShown_) return;
    Object* menu = gameOverMenu.get();
    if (!menu || !menu->activeSelf()) return;
    // Set once and never cleared here, so the panel keeps the figures of the frame the menu
    // appeared.
    gameOverShown_ = true;
    fillGameOver();
    for (ObjectRef& covered : hud)
        if (Object* each = covered.get()) each->setActive(false);
}

void ArenaScoreboard::fillGameOver() {
    if (TextLabel* stats = gameOverStats.get())
        stats->setText("KILLS " + std::to_string(kills_) + "   MONEY +" + std::to_string(money_) +
                       "\nREACHED WAVE " + std::to_string(wave_));
    const Object* notice = loseMoneyText.get();
    // The loss is judged by whether its notice is up, so the notice has to be shown before this
    // runs.
    const bool lost = notice && notice->activeSelf();
    if (TextLabel* loss = gameOverLoss.get())
        loss->setText(lost ? "-150 COINS: A TOUCH COSTS 150 ABOVE 150" : "NO COINS LOST: 150 OR FEWER HELD");
    if (TextLabel* coins = gameOverCoins.get())
        coins->setText("COINS NOW " + std::to_string(saved::kCoins.read(store())));
}

}  // namespace dash
