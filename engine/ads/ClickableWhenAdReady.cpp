/*
 * Copies the service's answer into the button every frame; an object without a button is left
 * alone.
 */
#include "engine/ads/ClickableWhenAdReady.h"

#include "engine/ads/AdsService.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace dash {

void ClickableWhenAdReady::onFrame() {
    if (Button* button = object().get<Button>()) button->interactable = adsOf(world()).canShow(placement);
}

}  // namespace dash
