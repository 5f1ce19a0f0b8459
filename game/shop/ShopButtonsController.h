#pragma once

#include "engine/core/Registration.h"
#include "game/shop/SkinButtons.h"

namespace dash {

/// Colours the labels of unbought skins by whether the coin total pays for them, and locks those
/// it cannot, each time the shop loads.
class ShopButtonsController : public Behaviour, public SkinButtons {
    DASH_COMPONENT(ShopButtonsController, Behaviour)

    static void describe(Fields<ShopButtonsController>& f) { SkinButtons::describe(f); }

protected:
    void onStart() override;

private:
    int currentMoneyAvailable = 0;
};

}  // namespace dash
