#include "hosts/common/BackAction.h"

#include "engine/ads/SimulatedAds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"

namespace dash {

namespace {

/// Clicks the first live, clickable button that `marked` picks; false when none took the click.
bool clickFirst(World& world, bool Button::*marked) {
    for (Object* object : world.objects()) {
        Button* button = object->get<Button>();
        if (button == nullptr || !(button->*marked)) continue;
        if (!button->interactable || !button->enabled() || !object->activeInHierarchy()) continue;
        if (button->click()) return true;
    }
    return false;
}

}  // namespace

BackOutcome goBack(World& world) {
    // An open panel closes before the scene is left: its control is asked first.
    if (clickFirst(world, &Button::closesPanel) || clickFirst(world, &Button::goesBack))
        return BackOutcome::Clicked;
    if (world.sceneIndex() == scenesOf(world).opening()) return BackOutcome::AskToQuit;
    return BackOutcome::Nothing;
}

BackOutcome takeWayBack(World& world) {
    if (wayBackOverAdvertisement(world)) return BackOutcome::Nothing;
    return goBack(world);
}

bool wayBackOverAdvertisement(World& world) {
    SimulatedAds* ads = world.findService<SimulatedAds>();
    const ShowingAd* showing = ads ? ads->showing() : nullptr;
    if (showing == nullptr) return false;
    if (showing->rewarded) ads->closeEarly();
    return true;
}

}  // namespace dash
