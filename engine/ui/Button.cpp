#include "engine/ui/Button.h"

#include <algorithm>
#include <vector>

#include "engine/audio/SoundSource.h"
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

/// The tap every button makes. It rides on an object of its own that outlives scene loads, since a
/// click often loads the next scene in the same frame.
class ButtonSound {
public:
    explicit ButtonSound(World& world) : world_(world) {}
    void play() {
        Object* carrier = carrier_.get();
        if (!carrier) {
            carrier = &world_.create("ButtonSound");
            carrier->add<SoundSource>().clip = std::string(kClickSound);
            world_.persist(*carrier);
            carrier_ = carrier->ref();
        }
        if (SoundSource* sound = carrier->get<SoundSource>()) sound->play();
    }

private:
    World& world_;
    ObjectRef carrier_;
};

}  // namespace

const TextLabel* Button::caption() const {
    if (const TextLabel* named = label.get()) return named;
    return object().getInChildren<TextLabel>();
}

bool Button::click() {
    if (!interactable || !enabled() || !attached() || !object().alive() || !object().activeInHierarchy())
        return false;
    // A held control (fire) is heard through what it does, not through a tap at every repeat.
    if (!(repeatSeconds > 0.f)) world().service<ButtonSound>().play();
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
