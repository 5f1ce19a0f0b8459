// What the arena's behaviours assume of their scenes, for the content checker.

#include <string>

#include "engine/look/Confetti.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/CollectMoney.h"
#include "game/arena/EnemyArrows.h"
#include "game/arena/EnemySpawner.h"
#include "game/arena/GiftSpawner.h"
#include "game/arena/MoveBullet.h"
#include "game/arena/PlayerDie.h"
#include "game/arena/Shooting.h"
#include "game/arena/SpawnCoinsInGift.h"
#include "game/common/CheckRules.h"
#include "game/common/ObjectNames.h"
#include "game/common/Tags.h"

namespace dash {

namespace {

// Class, object and tag names come from the constants the game code uses, so the rules follow a
// change there. Field names such as "waveSign" are plain text and must be changed here by hand
// when a field is renamed.
void addArenaRules(CheckRules& rules) {
    const std::string collectMoney = ruleText(CollectMoney::kClassName);
    rules.namedObjects.push_back({collectMoney, ruleText(names::kCoins)});
    rules.namedObjects.push_back({collectMoney, ruleText(names::kCanvas)});
    // One amount label per money value: "+25" under "Canvas" for a money worth 25.
    rules.valueChildren.push_back({collectMoney, "amounToAdd", ruleText(names::kCanvas), "+"});

    const std::string spawner = ruleText(EnemySpawner::kClassName);
    // Pairs the tag with a component class: an enemy template goes with the enemy tag and a
    // BoxCollider.
    rules.templateTags.push_back(
        {spawner, "EnemyTemplate", tags::kEnemy.name(), ruleText(BoxCollider::kClassName)});
    rules.hiddenAtStart.push_back({spawner, "waveSign"});

    rules.templateTags.push_back({ruleText(Shooting::kClassName), "bulletTemplate", tags::kBullet.name(),
                                  ruleText(MoveBullet::kClassName)});

    const std::string gifts = ruleText(GiftSpawner::kClassName);
    rules.templateTags.push_back(
        {gifts, "giftTemplates", tags::kGift.name(), ruleText(SpawnCoinsInGift::kClassName)});
    // The length comes from GiftSpawner's own constant, so the rule can't drift from the code.
    rules.listLengths.push_back({gifts, "giftTemplates", GiftSpawner::kGiftTemplates});
    // The empty tag leaves the component class as the only thing these rules name; the money
    // fields below do the same.
    for (const char* field : {"particles", "particles2", "particles3"})
        rules.templateTags.push_back({gifts, field, "", ruleText(Confetti::kClassName)});
    for (const char* field : {"money", "money2"})
        rules.templateTags.push_back({ruleText(SpawnCoinsInGift::kClassName), field, "", collectMoney});

    const std::string playerDie = ruleText(PlayerDie::kClassName);
    rules.hiddenAtStart.push_back({playerDie, "gameOverMenu"});
    rules.hiddenAtStart.push_back({playerDie, "loseMoneyText"});
    rules.playClasses.push_back(playerDie);

    // These pictures are named in code, not in a scene field, so each one gets its own rule.
    for (const char* arrow : EnemyArrows::kPointing)
        rules.codeAssets.push_back({"pictures", arrow, ruleText(EnemyArrows::kClassName)});
}

// The constant exists for its initialiser, which registers the rules during static initialisation
// without a call from elsewhere.
const bool kArenaRules = addCheckRules(addArenaRules);

}  // namespace

}  // namespace dash
