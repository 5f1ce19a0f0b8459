// What the runner's behaviours assume of their scenes, for the content checker.

#include <string>

#include "game/common/CheckRules.h"
#include "game/common/ObjectNames.h"
#include "game/common/Tags.h"
#include "game/runner/CoinManager.h"
#include "game/runner/GiftManager.h"
#include "game/runner/GroundForwardMover.h"
#include "game/runner/IncreaseObstacleSpawner.h"
#include "game/runner/MisteryBoxManager.h"
#include "game/runner/MoneyManager.h"
#include "game/runner/ObstacleManager.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/ShieldManager.h"

namespace dash {

namespace {

// Appends the runner's entries to the lists in `rules`. The field names are plain strings that the
// compiler cannot check, so renaming a field such as "shieldTemplate" in its describe() means
// changing it here too.
void addRunnerRules(CheckRules& rules) {
    // Two classes times two names give four entries: each class is paired with both the ground and
    // the obstacle manager.
    for (std::string_view user : {GroundForwardMover::kClassName, IncreaseObstacleSpawner::kClassName})
        for (std::string_view name : {names::kGround, names::kObstacleManager})
            rules.namedObjects.push_back({ruleText(user), ruleText(name)});
    rules.templateTags.push_back({ruleText(CoinManager::kClassName), "coinTemplate", tags::kCoin.name(), ""});
    rules.templateTags.push_back(
        {ruleText(MoneyManager::kClassName), "moneyTemplate", tags::kMoney.name(), ""});
    rules.templateTags.push_back(
        {ruleText(MisteryBoxManager::kClassName), "misteryBoxTemplate", tags::kMisteryBox.name(), ""});
    rules.templateTags.push_back(
        {ruleText(ShieldManager::kClassName), "shieldTemplate", tags::kShield.name(), ""});
    rules.templateTags.push_back(
        {ruleText(ObstacleManager::kClassName), "obstacleTemplate", tags::kObstacle.name(), ""});
    // The index is joined to the name, giving "giftTemplate0" to "giftTemplate5"; a further gift
    // template needs a higher limit here.
    for (int i = 0; i < 6; ++i)
        rules.templateTags.push_back(
            {ruleText(GiftManager::kClassName), "giftTemplate" + std::to_string(i), tags::kGift.name(), ""});
    rules.playClasses.push_back(ruleText(PlayerMovement::kClassName));
}

// The constant exists for its initialiser, which hands addRunnerRules to the checker during static
// initialisation; nothing else in this file calls it.
const bool kRunnerRules = addCheckRules(addRunnerRules);

}  // namespace

}  // namespace dash
