/*
 * Turns the first bullet that touches a money object into coins. A start-up routine enables the
 * box collider after a delay; the touch then updates the stored total, the coin label and the
 * scoreboard in one call. A second routine shows the gain, hides the model and, after its wait,
 * destroys the object.
 */
#include "game/arena/CollectMoney.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/TextLabel.h"
#include "game/arena/ArenaScoreboard.h"
#include "game/common/Labels.h"
#include "game/common/ObjectNames.h"
#include "game/common/Saturating.h"
#include "game/common/SavedKeys.h"
#include "game/common/Tags.h"

namespace dash {

void CollectMoney::onStart() {
    start(TurnOnCollider());
    if (Object* label = findObject(names::kCoins))
        scoreText = label->ref();
    else
        log("CollectMoney: no active object named \"Coins\"; the coin label will not change");
}

Routine CollectMoney::TurnOnCollider() {
    co_await seconds(kColliderDelay);
    if (BoxCollider* collider = object().get<BoxCollider>()) collider->setEnabled(true);
}

void CollectMoney::onTriggerEntry(const Contact& contact) {
    if (contact.otherTag != tags::kBullet || !addOnce) return;
    colelctMoneySound->play();
    // The object outlives the hit by 2 seconds with its collider still on, so without this flag
    // each further bullet would pay again.
    addOnce = false;
    // The total of this moment: other money and the arena's coin loss may have changed it since start-up.
    score = saturatingAdd(saved::kCoins.read(store()), amounToAdd);
    if (Object* label = scoreText.get())
        if (TextLabel* text = label->get<TextLabel>()) {
            text->setText(labels::coins(score));
            text->pulse();
        }
    // Outside the label checks, so a missing label costs only the display: 100 stored and 25
    // gained still writes 125.
    saved::kCoins.write(store(), score);
    if (auto* board = world().firstActive<ArenaScoreboard>()) board->MoneyCollected(amounToAdd);
    start(ShowAddMoneyText());
}

Object* CollectMoney::amountLabel() const {
    const std::string name = "+" + std::to_string(amounToAdd);
    Object* canvas = findObject(names::kCanvas);
    Object* label = canvas ? canvas->child(name) : nullptr;
    if (!label) log("CollectMoney: no child \"" + name + "\" under an active \"Canvas\"");
    return label;
}

Routine CollectMoney::ShowAddMoneyText() {
    if (Object* label = amountLabel()) label->setActive(true);
    renderer1->setEnabled(false);
    renderer2->setEnabled(false);
    if (object().tag() == tags::kFourPartMoney) {
        renderer3->setEnabled(false);
        renderer4->setEnabled(false);
    }
    co_await seconds(kLabelSeconds);
    // Looked up again rather than kept across the wait, during which the label may have gone.
    if (Object* label = amountLabel()) label->setActive(false);
    world().destroy(object());
}

}  // namespace dash
