/*
 * Hides the run-end card at start-up, then fills and reveals it from a run summary. Show rewrites
 * each text from the summary it is handed and keeps no figures of its own, so a later call with
 * newer numbers simply replaces the old ones.
 */
#include "game/runner/RunEndCard.h"

#include <string>

#include "engine/core/Object.h"

namespace dash {

void RunEndCard::onStart() {
    if (Object* shown = card.get()) shown->setActive(false);
    if (Object* mark = newBest.get()) mark->setActive(false);
}

// The fall is tested first, so its line wins whatever crashCost holds.
std::string RunEndCard::costText(const RunSummary& run) {
    if (run.fell) return "A FALL COSTS NO COINS";
    if (run.crashCost > 0)
        return "-" + std::to_string(run.crashCost) + " COINS: A CRASH COSTS 100 FROM 102 UP";
    return "NO COINS LOST: A CRASH COSTS 100 FROM 102 UP";
}

void RunEndCard::Show(const RunSummary& run) {
    // A tie is no new best: 500 against an earlier 500 leaves the mark hidden.
    const bool isNewBest = run.distance > run.bestBefore;
    title->setText(run.fell ? "FELL" : "CRASH!");
    distance->setText("DISTANCE " + std::to_string(run.distance));
    coins->setText("COINS +" + std::to_string(run.coinsGathered));
    cost->setText(costText(run));
    cost->colour = run.crashCost > 0 ? Colour{0.91f, 0.30f, 0.24f, 1.f} : Colour::white();
    best->setText("BEST " + std::to_string(isNewBest ? run.distance : run.bestBefore));
    // Shown once: its sound plays as it appears, not again when a late coin updates the card.
    if (Object* mark = newBest.get(); mark && isNewBest && !mark->activeSelf()) mark->setActive(true);
    if (Object* shown = card.get()) shown->setActive(true);
}

}  // namespace dash
