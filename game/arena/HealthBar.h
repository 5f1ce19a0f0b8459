#pragma once

#include "engine/core/Registration.h"
#include "engine/ui/Image.h"

namespace dash {

/// An enemy's health bar: slides its fill to each new health fraction the enemy reports, and turns its
/// back to the camera late in every frame.
class HealthBar : public Behaviour {
    DASH_COMPONENT(HealthBar, Behaviour)

    static void describe(Fields<HealthBar>& f) {
        f("foregroundImage", &HealthBar::foregroundImage)("updateSpeedSeconds",
                                                          &HealthBar::updateSpeedSeconds);
    }

protected:
    void onCreate() override;
    void onLateFrame() override;

private:
    void HandleHealthChange(float pct);
    Routine ChangeToPct(float pct);

    /// The bar's filled part.
    Ref<Image> foregroundImage;
    /// Game seconds one slide lasts.
    float updateSpeedSeconds = 0.5f;
};

}  // namespace dash
