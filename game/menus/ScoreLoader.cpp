/*
 * Reads the saved coin total once at start; later changes do not reach the label.
 */
#include "game/menus/ScoreLoader.h"

#include "game/common/Labels.h"
#include "game/common/SavedKeys.h"

namespace dash {

void ScoreLoader::onStart() {
    Score = saved::kCoins.read(store());
    scoreText->setText(labels::coins(Score));
}

}  // namespace dash
