#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Registration.h"
#include "engine/ui/Button.h"
#include "game/shop/SkinCatalogue.h"

namespace dash {

/// The shop screen's skin buttons and their lock and fade overlays, as both shop behaviours hold
/// them: one field per button and overlay, named and ordered by the catalogue.
struct SkinButtons {
    /// By skin number.
    std::array<Ref<Button>, skins::kCount> buttons;
    /// By skin number; the free skin 0 has none.
    std::array<ObjectRef, skins::kCount> locks;
    std::array<ObjectRef, skins::kCount> fades;

    /// The caption of a skin's button.
    TextLabel& label(int skinNumber) const { return *buttons[static_cast<std::size_t>(skinNumber)]->label; }
    void showOverlays(int skinNumber, bool shown) const {
        locks[static_cast<std::size_t>(skinNumber)]->setActive(shown);
        fades[static_cast<std::size_t>(skinNumber)]->setActive(shown);
    }

    /// Declares the 21 button fields, then the 40 overlay fields as lock-fade pairs, in declaration order.
    template <class T>
    static void describe(Fields<T>& f) {
        for (int number : skins::kDeclarationOrder)
            f(std::string(skins::skin(number).button), &SkinButtons::buttons,
              static_cast<std::size_t>(number));
        for (int number : skins::kDeclarationOrder) {
            const skins::Skin& skin = skins::skin(number);
            if (skin.isFree()) continue;
            f(skin.lockName(), &SkinButtons::locks, static_cast<std::size_t>(number));
            f(skin.fadeName(), &SkinButtons::fades, static_cast<std::size_t>(number));
        }
    }
};

}  // namespace dash
