#pragma once

#include <string>

#include "engine/ui/Image.h"

namespace dash {

/// Which edge of an image its fill starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

/// Parses "left", "right", "bottom" or "top".
bool parseFillOrigin(std::string_view text, FillOrigin& origin);

/// An image standing in the world instead of on the screen (a health bar over an enemy): a flat
/// rectangle `size.x` wide and `size.y` high in world units, in its object's x-y plane and centred on
/// it, seen from both sides. Its fill shows `fillAmount` of it from the `fillOrigin` edge; "left" is
/// the object's -x side, which a viewer looking along the object's +z sees on the left.
class WorldImage : public Image {
    DASH_COMPONENT(WorldImage, Image)
    static constexpr bool kIsUi = false;

    /// "left" (default), "right", "bottom" or "top".
    std::string fillOrigin = "left";

    static void describe(Fields<WorldImage>& f) {
        describeImage(f);
        f("size", &WorldImage::size)("fillOrigin", &WorldImage::fillOrigin);
    }

    WorldImage() { size = {1.f, 0.15f, 0.f}; }
    WorldImage(const WorldImage&) = default;

    /// The parsed `fillOrigin`; an unknown word fills from the left (and was reported when it joined).
    FillOrigin origin() const;

protected:
    void onAttached() override;
};

}  // namespace dash
