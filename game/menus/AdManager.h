#pragma once

#include <string>
#include <string_view>

#include "engine/ads/AdsListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Registration.h"

namespace dash {

class AdsService;

/// The game's one contact with the advertising service: starts it for the target store, shows
/// the full-screen and rewarded placements, mutes the music while one plays and pays for a
/// rewarded video watched to the end.
class AdManager : public Behaviour, public AdsListener {
    DASH_COMPONENT(AdManager, Behaviour)

    /// True: start the service with the Google Play identifier; false: with the App Store one.
    bool isTargetPlayStore = false;
    /// Passed to the service as its test-mode flag.
    bool isTestAd = false;

    static void describe(Fields<AdManager>& f) {
        f("playStoreID", &AdManager::playStoreID)("appStoreID", &AdManager::appStoreID)(
            "isTargetPlayStore", &AdManager::isTargetPlayStore)("isTestAd", &AdManager::isTestAd);
        f.op("PlayInterstitialAd", &AdManager::PlayInterstitialAd)
            .op("PlayRewardedVideoAd", &AdManager::PlayRewardedVideoAd);
    }

    AdManager() = default;
    AdManager(const AdManager& other) = default;

    /// Shows the full-screen advertisement if one is ready; otherwise does nothing.
    void PlayInterstitialAd();
    /// Shows the rewarded video if one is ready; otherwise does nothing.
    void PlayRewardedVideoAd();

    void onAdReady(std::string_view placement) override;
    void onAdError(std::string_view message) override;
    void onAdStarted(std::string_view placement) override;
    void onAdFinished(std::string_view placement, AdResult result) override;

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void InitializeAdvertisement();
    void playIfReady(const std::string& placement);
    AdsService* ads() const;

    // The two store identifiers are scene settings; the placement names are the service's own.
    std::string playStoreID;
    std::string appStoreID;
    std::string interstitialAd = "video";
    std::string rewardedVideoAd = "rewardedVideo";
    Ref<SoundSource> bgMusic;
};

}  // namespace dash
