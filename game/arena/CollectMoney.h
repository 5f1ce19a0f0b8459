#pragma once

#include "engine/audio/SoundSource.h"
#include "engine/core/Registration.h"
#include "engine/look/Look.h"

namespace dash {

/// On every money object: after a second it can be shot, and the first bullet adds its value to the
/// coin total of that moment, shows the amount gained for 2 seconds and then removes the money.
class CollectMoney : public Behaviour {
    DASH_COMPONENT(CollectMoney, Behaviour)

    /// The coins this money is worth; also names its amount label ("+25" under "Canvas").
    int amounToAdd = 0;
    /// Played at the collection.
    Ref<SoundSource> colelctMoneySound;
    /// The visible parts of the model, hidden at the collection (all four only on a money tagged "25").
    Ref<Look> renderer1, renderer2, renderer3, renderer4;

    static void describe(Fields<CollectMoney>& f) {
        f("amounToAdd", &CollectMoney::amounToAdd)("colelctMoneySound", &CollectMoney::colelctMoneySound)(
            "renderer1", &CollectMoney::renderer1)("renderer2", &CollectMoney::renderer2)(
            "renderer3", &CollectMoney::renderer3)("renderer4", &CollectMoney::renderer4);
    }

    /// Game seconds from start-up until the money can be hit.
    static constexpr float kColliderDelay = 1.f;
    /// Game seconds the amount label shows before the money is removed.
    static constexpr float kLabelSeconds = 2.f;

protected:
    void onStart() override;
    void onTriggerEntry(const Contact& contact) override;

private:
    Routine TurnOnCollider();
    Routine ShowAddMoneyText();
    /// The amount label under "Canvas", or nullptr (reported).
    Object* amountLabel() const;

    /// The coin label, found by name at start-up.
    ObjectRef scoreText;
    /// The total this money wrote at its collection.
    int score = 0;
    bool addOnce = true;
};

}  // namespace dash
