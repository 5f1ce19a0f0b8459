#pragma once

#include <string>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/look/Look.h"

namespace dash {

/// Dresses a play character's body and both hands in the saved skin when its scene starts, and keeps
/// them in it; a skin chosen meanwhile shows at the scene's next load.
class SkinSetter : public Behaviour {
    DASH_COMPONENT(SkinSetter, Behaviour)

    /// The skin materials in skin-number order.
    std::vector<std::string> material;

    static void describe(Fields<SkinSetter>& f) { f("material", &SkinSetter::material); }

protected:
    void onStart() override;
    void onFrame() override;

private:
    void dress() const;

    int materialNumber = 0;
    Ref<Look> bodyRend;
    Ref<Look> lefthandRend;
    Ref<Look> rightHandRend;
};

}  // namespace dash
