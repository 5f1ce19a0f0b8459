/*
 * Reads the saved best distance once, at start, and puts it in the label.
 */
#include "game/menus/BestDistanceLoader.h"

#include "game/common/Labels.h"
#include "game/common/SavedKeys.h"

namespace dash {

void BestDistanceLoader::onStart() {
    bestText->setText(labels::best(saved::kBestDistance.read(store())));
}

}  // namespace dash
