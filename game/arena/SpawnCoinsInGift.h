#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// On every gift: a bullet turns the gift into one of two kinds of money.
class SpawnCoinsInGift : public Behaviour {
    DASH_COMPONENT(SpawnCoinsInGift, Behaviour)

    /// The two money templates, each chosen half the time.
    ObjectRef money;
    ObjectRef money2;

    static void describe(Fields<SpawnCoinsInGift>& f) {
        f("money", &SpawnCoinsInGift::money)("money2", &SpawnCoinsInGift::money2);
    }

protected:
    void onTriggerEntry(const Contact& contact) override;
};

}  // namespace dash
