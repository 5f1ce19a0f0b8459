/*
 * Keeps a health value, refilled on enable, and reports each change as a fraction.
 */
#include "game/arena/Health.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Saturating.h"

namespace dash {

void Health::onEnable() {
    currentHealth = maxHealth;
}

void Health::ModifyHealth(int amount) {
    currentHealth = saturatingAdd(currentHealth, amount);
    // The casts keep the fraction: 90 of 100 gives 0.9, where integer division gives 0.
    OnHealthPctChanged.raise(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void Health::onFrame() {
    if (world().service<Input>().keyDown("space")) ModifyHealth(-kKeyDamage);
}

}  // namespace dash
