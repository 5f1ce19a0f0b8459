#pragma once

#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// Shows the coin total, as it was when the screen started.
class ScoreLoader : public Behaviour {
    DASH_COMPONENT(ScoreLoader, Behaviour)

    Ref<TextLabel> scoreText;

    static void describe(Fields<ScoreLoader>& f) { f("scoreText", &ScoreLoader::scoreText); }

protected:
    void onStart() override;

private:
    int Score = 0;
};

}  // namespace dash
