#pragma once

#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// How a run ended, and what it made and cost: what the run-end card shows.
struct RunSummary {
    /// True for a fall off the track, false for an obstacle hit.
    bool fell = false;
    int distance = 0;
    /// Coins the pickups of this run added (losses not subtracted).
    int coinsGathered = 0;
    /// Coins the obstacle hits of this run took (0 when the total was under the threshold).
    int crashCost = 0;
    /// The best distance as it was when the run began.
    int bestBefore = 0;
};

/// The card a run ends on, for the two seconds before the reload: the distance, the coins gathered,
/// the crash's cost and why, the best, and "NEW BEST!" with its own sound when the run is one. Under a
/// full-screen advertisement the card waits with the rest of the game and shows when it closes.
class RunEndCard : public Behaviour {
    DASH_COMPONENT(RunEndCard, Behaviour)

    /// The card itself, hidden until the run ends.
    ObjectRef card;
    /// "CRASH!" or "FELL".
    Ref<TextLabel> title;
    Ref<TextLabel> distance;
    Ref<TextLabel> coins;
    /// The crash's cost, or why there was none.
    Ref<TextLabel> cost;
    Ref<TextLabel> best;
    /// "NEW BEST!"; its object carries the sound that plays when it shows.
    ObjectRef newBest;

    static void describe(Fields<RunEndCard>& f) {
        f("card", &RunEndCard::card)("title", &RunEndCard::title)("distance", &RunEndCard::distance)(
            "coins", &RunEndCard::coins)("cost", &RunEndCard::cost)("best", &RunEndCard::best)(
            "newBest", &RunEndCard::newBest);
    }

    /// Shows the card for this run, or brings it up to date (a pickup after the end still counts).
    void Show(const RunSummary& run);
    /// The line that says what the crash cost and why.
    static std::string costText(const RunSummary& run);

protected:
    void onStart() override;
};

}  // namespace dash
