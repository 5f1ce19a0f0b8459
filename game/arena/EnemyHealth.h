#pragma once

#include "engine/audio/SoundSource.h"
#include "engine/core/Event.h"
#include "engine/core/Registration.h"
#include "engine/look/AnimationPlayer.h"

namespace dash {

/// On every enemy: greets its arrival with one of seven sounds, counts the bullets that hit it, reports
/// its health as a fraction, and on the tenth hit kills it: confetti, it stops chasing, its death sound
/// and animation, and 2 seconds later a gift where it stands and it is gone.
class EnemyHealth : public Behaviour {
    DASH_COMPONENT(EnemyHealth, Behaviour)

    /// The arrival sounds; one of them, chosen at random, plays at start-up.
    Ref<SoundSource> spawnSound1, spawnSound2, spawnSound3, spawnSound4, spawnSound5, spawnSound6,
        spawnSound7;
    /// Played when the enemy dies.
    Ref<SoundSource> deathSound;

    static void describe(Fields<EnemyHealth>& f) {
        f("spawnSound1", &EnemyHealth::spawnSound1)("spawnSound2", &EnemyHealth::spawnSound2)(
            "spawnSound3", &EnemyHealth::spawnSound3)("spawnSound4", &EnemyHealth::spawnSound4)(
            "spawnSound5", &EnemyHealth::spawnSound5)("spawnSound6", &EnemyHealth::spawnSound6)(
            "spawnSound7", &EnemyHealth::spawnSound7)("deathSound", &EnemyHealth::deathSound)(
            "maxHealth", &EnemyHealth::maxHealth);
        f.op("ModifyHealth", &EnemyHealth::ModifyHealth);
    }

    static constexpr const char* DEATH = "Anim_Death";
    /// Hits an enemy takes to die.
    static constexpr int kHits = 10;
    /// Health points a hit takes from currentHealth.
    static constexpr int kHitDamage = 10;
    /// Game seconds from the killing hit to the gift and the removal.
    static constexpr float kDyingSeconds = 2.f;

    /// currentHealth / maxHealth, raised after every change of currentHealth.
    Event<float> OnHealthPctChanged;

    /// Adds `amount` to currentHealth (negative wounds) and reports it; never kills.
    void ModifyHealth(int amount);

protected:
    void onEnable() override;
    void onStart() override;
    void onTriggerEntry(const Contact& contact) override;

private:
    void raiseHealthPct();
    void die();
    Routine DeathAni();

    /// Hits still needed to kill; only this decides death.
    int health = kHits;
    Ref<AnimationPlayer> anim;
    /// The full health, the divisor of the reported fraction.
    int maxHealth = 100;
    /// Health points; only feed the event, and may go below 0.
    int currentHealth = 100;
};

}  // namespace dash
