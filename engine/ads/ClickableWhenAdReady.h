#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Registration.h"

namespace dash {

/// Keeps the button on its object clickable only while the advertising service can show `placement`:
/// a control that would do nothing shows that it cannot be used yet ("+50 AD" before the video loads).
class ClickableWhenAdReady : public Behaviour {
    DASH_COMPONENT(ClickableWhenAdReady, Behaviour)

    std::string placement = "rewardedVideo";

    static void describe(Fields<ClickableWhenAdReady>& f) {
        f("placement", &ClickableWhenAdReady::placement);
    }

protected:
    void onStart() override { onFrame(); }
    void onFrame() override;
};

}  // namespace dash
