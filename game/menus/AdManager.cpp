#include "game/menus/AdManager.h"

#include "engine/ads/AdsService.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "game/common/ObjectNames.h"
#include "game/common/Saturating.h"
#include "game/common/SavedKeys.h"

namespace dash {

namespace {
constexpr int kRewardCoins = 50;
}

void AdManager::onStart() {
    adsOf(world()).addListener(*this, object().ref());
    Object* music = findObject(names::kBackgroundMusic);
    SoundSource* source = music ? music->get<SoundSource>() : nullptr;
    if (source)
        bgMusic = Ref<SoundSource>(*source);
    else
        log("AdManager: no active object named \"BackgroundMusic\" with a sound source; the music stays as "
            "it is");
    InitializeAdvertisement();
}

void AdManager::onDestroy() {
    // The service outlives every scene: a manager it still knew would be called after its scene is gone.
    if (AdsService* service = adsIfMade(world())) service->removeListener(*this);
}

void AdManager::InitializeAdvertisement() {
    adsOf(world()).initialize(isTargetPlayStore ? playStoreID : appStoreID, isTestAd);
}

void AdManager::PlayInterstitialAd() {
    playIfReady(interstitialAd);
}

void AdManager::PlayRewardedVideoAd() {
    playIfReady(rewardedVideoAd);
}

void AdManager::playIfReady(const std::string& placement) {
    AdsService* service = ads();
    if (service && service->isReady(placement)) service->show(placement);
}

AdsService* AdManager::ads() const {
    // A stand-in (what a release build hands out for a dead handle) is in no world: no service.
    if (!attached() || !object().inWorld()) return nullptr;
    return &adsOf(world());
}

void AdManager::onAdReady(std::string_view /*placement*/) {}

void AdManager::onAdError(std::string_view /*message*/) {}

void AdManager::onAdStarted(std::string_view /*placement*/) {
    if (SoundSource* music = bgMusic.get()) music->setMute(true);
}

void AdManager::onAdFinished(std::string_view placement, AdResult result) {
    if (result == AdResult::Finished && placement == rewardedVideoAd) {
        saved::kCoins.write(store(), saturatingAdd(saved::kCoins.read(store()), kRewardCoins));
        // Reloading by build index starts every behaviour again, so they read the new total.
        loadScene(world(), world().sceneIndex());
    }
    if (SoundSource* music = bgMusic.get()) music->setMute(false);
}

}  // namespace dash
