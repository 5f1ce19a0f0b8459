#pragma once

#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// Shows the best distance beside the coin total on a menu, as it was when the screen started.
class BestDistanceLoader : public Behaviour {
    DASH_COMPONENT(BestDistanceLoader, Behaviour)

    Ref<TextLabel> bestText;

    static void describe(Fields<BestDistanceLoader>& f) { f("bestText", &BestDistanceLoader::bestText); }

protected:
    void onStart() override;
};

}  // namespace dash
