/*
 * Turns a request to go back into one action: a showing advertisement takes it first, then the
 * first usable button with a matching name, and failing both, the opening scene asks to quit.
 */
#include "hosts/headless/BackAction.h"

#include "engine/ads/SimulatedAds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/ui/Button.h"

namespace dash {

BackOutcome goBack(World& world) {
    for (Object* object : world.objects()) {
        const std::string& name = object->name();
        if (name.find("Back") == std::string::npos && name.find("Menu") == std::string::npos) continue;
        Button* button = object->get<Button>();
        if (button == nullptr || !button->interactable || !button->enabled() || !object->activeInHierarchy())
            continue;
        // A click that returns false lets the search go on to the next matching button.
        if (button->click()) return BackOutcome::Clicked;
    }
    if (world.sceneIndex() == world.scenes().opening()) return BackOutcome::AskToQuit;
    return BackOutcome::Nothing;
}

BackOutcome takeWayBack(World& world) {
    if (wayBackOverAdvertisement(world)) return BackOutcome::Nothing;
    return goBack(world);
}

bool wayBackOverAdvertisement(World& world) {
    SimulatedAds* ads = world.system<SimulatedAds>();
    const ShowingAd* showing = ads ? ads->showing() : nullptr;
    if (showing == nullptr) return false;
    // An advertisement that is not rewarded stays up, yet still uses up the request.
    if (showing->rewarded) ads->closeEarly();
    return true;
}

}  // namespace dash
