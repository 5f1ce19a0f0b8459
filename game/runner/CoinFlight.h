#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// A collected coin flies from the character to the coin counter, which swells as it lands: the
/// player sees where the coin went. The camera follows the character, so it stands at one place on
/// the screen and the flight starts there.
class CoinFlight : public Behaviour {
    DASH_COMPONENT(CoinFlight, Behaviour)

    /// The counter the coins fly to.
    Ref<TextLabel> counter;
    /// The flying coins (images), hidden until sent; a coin sent while all are in the air flies not.
    std::vector<ObjectRef> pieces;
    /// Where the character stands on the screen: anchor and offset, as a widget's.
    glm::vec3 fromAnchor{0.5f, 0.7f, 0.f};
    glm::vec3 fromOffset{0.f};
    /// Game seconds from the character to the counter.
    float seconds = 0.45f;

    static void describe(Fields<CoinFlight>& f) {
        f("counter", &CoinFlight::counter)("pieces", &CoinFlight::pieces)(
            "fromAnchor", &CoinFlight::fromAnchor)("fromOffset", &CoinFlight::fromOffset)(
            "seconds", &CoinFlight::seconds);
    }

    /// Sends one coin on its way.
    void Send();
    /// How many coins are in the air.
    int flying() const;

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// When each piece left, in game time; negative while it rests.
    std::vector<double> leftAt_;
    /// Each piece's size as the scene made it: the size it leaves with.
    std::vector<glm::vec3> sizes_;
};

}  // namespace dash
