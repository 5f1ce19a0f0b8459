#pragma once

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Registration.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "game/runner/CoinFlight.h"
#include "game/runner/CoinManager.h"
#include "game/runner/GameManager.h"
#include "game/runner/GiftManager.h"
#include "game/runner/MisteryBoxManager.h"
#include "game/runner/MoneyManager.h"
#include "game/runner/ObstacleManager.h"
#include "game/runner/RunEndCard.h"
#include "game/runner/ShakeCamera.h"

namespace dash {

class BoxCollider;

/// The runner's character: runs forward, steers by joystick or tilt, counts the distance, keeps the
/// best one, and handles every pickup and obstacle it touches until the run ends.
class PlayerMovement : public Behaviour {
    DASH_COMPONENT(PlayerMovement, Behaviour)

    /// Played when a coin is collected.
    Ref<SoundSource> coinCollectSound;
    /// Played when a money bundle is collected.
    Ref<SoundSource> moneyCollectionSound;
    /// Played when an obstacle is hit.
    Ref<SoundSource> obstacleHitSound;
    /// Played when a gift is collected.
    Ref<SoundSource> giftCollectSound;
    /// Played when a mystery box is collected.
    Ref<SoundSource> misteryBoxCollectionSound;
    /// The template the obstacle spawner copies; its collider's trigger flag makes obstacles pass-through.
    ObjectRef obstacleTemplate;
    /// The object that carries the ad manager.
    ObjectRef adManager;
    /// Shows the coin total.
    Ref<TextLabel> scoreText;
    /// Shows this run's distance as a bare number.
    Ref<TextLabel> currentDistance;
    /// Shows the best distance.
    Ref<TextLabel> bestDistance;
    /// The pop-up that announces a gain of 100 coins.
    Ref<TextLabel> plus100;
    /// The pop-up that announces a loss of 100 coins.
    Ref<TextLabel> minus100;
    /// The pop-up that announces a money bundle's 50 coins; optional.
    Ref<TextLabel> plus50;
    /// Counts down the seconds obstacles are passed through after a gift; optional.
    Ref<TextLabel> passThroughTimer;
    /// Sends each collected coin flying to the counter; optional.
    Ref<CoinFlight> coinFlight;
    /// The slider read in slider mode, hidden in tilt mode.
    Ref<Joystick> onScreenJoystick;
    /// The character's own rigid body, thrown at an obstacle hit.
    Ref<RigidBody> rb;
    /// Spawners switched off when the run ends; the coin and money ones also speed up in a burst.
    Ref<CoinManager> coinManager;
    Ref<ObstacleManager> obstacleManager;
    Ref<GiftManager> giftManager;
    /// Ends the run once and reloads the scene.
    Ref<GameManager> gameManager;
    Ref<MoneyManager> moneyManager;
    Ref<MisteryBoxManager> misteryBoxManager;
    /// The camera and the light follow the character as its children until the obstacle hit.
    ObjectRef mainCamera;
    ObjectRef light;
    /// The on-screen shield indicator.
    ObjectRef shieldImage;
    /// Shakes the camera at an obstacle hit.
    Ref<ShakeCamera> shakeCamera;
    /// The card the run ends on; optional (a scene without one ends as before, without a word).
    Ref<RunEndCard> runEndCard;

private:
    std::string controllsChoice;

public:
    /// Forward speed in scene units per second.
    float forwardSpeed = 0.f;
    /// Sideways speed factor; tilt steering multiplies by it twice.
    float sideSpeed = 0.f;

    static void describe(Fields<PlayerMovement>& f) {
        f("coinCollectSound", &PlayerMovement::coinCollectSound)("moneyCollectionSound",
                                                                 &PlayerMovement::moneyCollectionSound)(
            "obstacleHitSound", &PlayerMovement::obstacleHitSound)("giftCollectSound",
                                                                   &PlayerMovement::giftCollectSound)(
            "misteryBoxCollectionSound", &PlayerMovement::misteryBoxCollectionSound)(
            "obstacleTemplate", &PlayerMovement::obstacleTemplate)("adManager", &PlayerMovement::adManager)(
            "scoreText", &PlayerMovement::scoreText)("currentDistance", &PlayerMovement::currentDistance)(
            "bestDistance", &PlayerMovement::bestDistance)("plus100", &PlayerMovement::plus100)(
            "minus100", &PlayerMovement::minus100)("plus50", &PlayerMovement::plus50)(
            "passThroughTimer", &PlayerMovement::passThroughTimer)("coinFlight", &PlayerMovement::coinFlight)(
            "onScreenJoystick", &PlayerMovement::onScreenJoystick)("rb", &PlayerMovement::rb)(
            "coinManager", &PlayerMovement::coinManager)("obstacleManager", &PlayerMovement::obstacleManager)(
            "giftManager", &PlayerMovement::giftManager)("gameManager", &PlayerMovement::gameManager)(
            "moneyManager", &PlayerMovement::moneyManager)("misteryBoxManager",
                                                           &PlayerMovement::misteryBoxManager)(
            "mainCamera", &PlayerMovement::mainCamera)("light", &PlayerMovement::light)(
            "shieldImage", &PlayerMovement::shieldImage)("shakeCamera", &PlayerMovement::shakeCamera)(
            "runEndCard", &PlayerMovement::runEndCard)("forwardSpeed", &PlayerMovement::forwardSpeed)(
            "sideSpeed", &PlayerMovement::sideSpeed);
    }

    /// Below this height the character has fallen off the track.
    static constexpr float kFallHeight = 6.2f;

protected:
    void onStart() override;
    void onFrame() override;
    void onTriggerEntry(const Contact& contact) override;
    void onCollisionEntry(const Contact& contact) override;

private:
    void Distance();
    Routine CoinSpawnerWave();
    Routine MakeObstaclesTrigger();
    Routine PopUpTextPlus100();
    Routine PopUpTextMinus100();
    Routine PopUpTextPlus50();
    /// Shows the seconds left of the pass-through window, or hides the timer once it is over.
    void showPassThroughTimer();

    void fallOffEnd();
    /// The run is over: the five spawners stop (their waves end with them).
    void stopSpawners();
    void obstacleHit(const Contact& contact);
    void collectMisteryBox(const Contact& contact);
    /// Changes the coin total, shows it and saves it at once.
    void updateCoins(int change);
    /// Saves and shows this run's distance when it beats the best read at start-up.
    void keepBestDistance();
    void destroyOther(const Contact& contact);
    /// Shows (or updates) the run-end card with what this run made and cost.
    void showRunEnd();
    BoxCollider* templateCollider();

    int Score = 0;
    int distanceTravelled = 0;
    bool isHit = false;
    int currentBestDistance = 0;
    int countForAd = 0;
    int winMoney = 0;
    bool showAdOnce = false;
    bool shieldPickedUp = false;
    float dirX = 0.f;
    /// The spawners' waits as the scene gave them, read at start-up: where a coin burst returns to.
    float sceneCoinWait_ = 0.f;
    float sceneMoneyWait_ = 0.f;

    // What the run-end card tells; none of it takes part in the rules.
    bool fell_ = false;
    int coinsGathered_ = 0;
    int crashCost_ = 0;
    /// Game time at which the latest pass-through window ends; 0 when none is open.
    double passThroughEnds_ = 0.0;
};

}  // namespace dash
