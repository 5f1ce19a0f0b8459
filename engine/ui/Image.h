#pragma once

#include <string>

#include "engine/core/Colour.h"
#include "engine/ui/Widget.h"

namespace dash {

/// A picture on screen, optionally filled only in part (health bars).
class Image : public Widget {
    DASH_COMPONENT(Image, Widget)

    std::string picture;
    Colour colour = Colour::white();
    /// A panel takes the clicks that land on it; a mark laid over a control (a lock) lets them through.
    bool catchesClicks = true;

    static void describe(Fields<Image>& f) {
        describeImage(f);
        f("catchesClicks", &Image::catchesClicks);
        describePlacement(f);
    }
    /// Adds the picture, colour and fill fields to a derived class's declaration.
    template <class T>
    static void describeImage(Fields<T>& f) {
        f("picture", &Image::picture)("colour", &Image::colour)("fillAmount", &Image::fillAmount_);
    }

    float fillAmount() const { return fillAmount_; }
    /// How much of the picture shows, clamped to 0..1.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.f;
};

}  // namespace dash
