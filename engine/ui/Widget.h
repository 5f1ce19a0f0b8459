#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Registration.h"

namespace dash {

/// Where a piece of on-screen UI sits, in pixels of the 450 x 800 reference screen: its centre
/// is at `anchor` (0..1 of the screen, y down) plus `offset`, and it is `size` wide and high.
class Widget : public Component {
public:
    using Base = Component;
    static constexpr std::string_view kClassName = "Widget";
    static constexpr bool kIsUi = true;

    glm::vec3 anchor{0.5f, 0.5f, 0.f};
    glm::vec3 offset{0.f};
    glm::vec3 size{160.f, 48.f, 0.f};

    /// Adds the placement fields to a derived class's declaration.
    template <class T>
    static void describePlacement(Fields<T>& f) {
        f("anchor", &T::anchor)("offset", &T::offset)("size", &T::size);
    }

protected:
    Widget() = default;
    Widget(const Widget&) = default;
};

}  // namespace dash
