#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Fills its object with copies of a template when its scene starts.
class PopulateGrid : public Behaviour {
    DASH_COMPONENT(PopulateGrid, Behaviour)

    /// What is copied.
    ObjectRef cellTemplate;
    /// How many copies; 0 or less makes none.
    int numberToCreate = 0;

    static void describe(Fields<PopulateGrid>& f) {
        f("cellTemplate", &PopulateGrid::cellTemplate)("numberToCreate", &PopulateGrid::numberToCreate);
    }

    /// Appends `numberToCreate` copies of the template as children, each placed by the template's own
    /// local position, rotation and scale.
    void Populate();

protected:
    void onStart() override { Populate(); }
};

}  // namespace dash
