#include "engine/ui/Button.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

namespace {

/// Moves every held repeating button on once a frame, at the input step.
class HeldButtons : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    void simulate(World& /*world*/, float seconds) override {
        // A click may destroy a button or let go of another: walk handles taken before any click.
        const std::vector<Ref<Button>> held = held_;
        for (const Ref<Button>& handle : held)
            if (Button* button = handle.get()) button->holdFor(seconds);
        std::erase_if(held_, [](const Ref<Button>& handle) {
            const Button* button = handle.get();
            return button == nullptr || !button->held();
        });
    }
    void add(Button& button) { held_.push_back(Ref<Button>(button)); }

private:
    std::vector<Ref<Button>> held_;
};

}  // namespace

bool Button::click() {
    if (!interactable || !enabled() || !attached() || !object().alive() || !object().activeInHierarchy())
        return false;
    // Copy first: a binding may load a scene or destroy this very button.
    const std::vector<ClickBinding> bindings = onClick;
    for (const ClickBinding& binding : bindings)
        binding.invoke();
    return true;
}

void Button::setHeld(bool held) {
    if (!(repeatSeconds > 0.f) || held == held_ || !attached()) return;
    held_ = held;
    if (!held) return;
    heldFor_ = 0.f;
    pressedInFrame_ = world().frame();
    world().service<HeldButtons>().add(*this);
    click();
}

void Button::holdFor(float seconds) {
    if (!held_ || !(repeatSeconds > 0.f) || pressedInFrame_ == world().frame()) return;
    heldFor_ += std::max(seconds, 0.f);
    // A long hitch fires a few at most, never a burst of hundreds.
    constexpr int kMostPerFrame = 4;
    for (int fired = 0; heldFor_ >= repeatSeconds && fired < kMostPerFrame && held_; ++fired) {
        heldFor_ -= repeatSeconds;
        click();
    }
    heldFor_ = std::min(heldFor_, repeatSeconds);
}

void Button::onLiveChanged(bool live) {
    // A button that goes away under the finger is no longer held when it comes back.
    if (!live) held_ = false;
}

}  // namespace dash
