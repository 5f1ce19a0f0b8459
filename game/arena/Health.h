#pragma once

#include "engine/core/Event.h"
#include "engine/core/Registration.h"

namespace dash {

/// A stand-alone health value with a percentage event, lowered by 10 at each press of the Space key.
class Health : public Behaviour {
    DASH_COMPONENT(Health, Behaviour)

    static void describe(Fields<Health>& f) {
        f("maxHealth", &Health::maxHealth);
        f.op("ModifyHealth", &Health::ModifyHealth);
    }

    /// Health lost at each press of the Space key.
    static constexpr int kKeyDamage = 10;

    /// currentHealth / maxHealth, raised after every change.
    Event<float> OnHealthPctChanged;

    /// Adds `amount` to currentHealth and reports it; nothing holds it at 0.
    void ModifyHealth(int amount);

protected:
    void onEnable() override;
    void onFrame() override;

private:
    int maxHealth = 100;
    int currentHealth = 100;
};

}  // namespace dash
