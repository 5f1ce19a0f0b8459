#include "engine/ui/TouchControls.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace dash {

namespace {

// The stick's value for a finger at `at`: its knob (half its shorter side) reaches the ends of its box.
glm::vec2 deflectionAt(const ScreenBox& box, glm::vec2 at) {
    const glm::vec2 size = glm::max(box.size(), glm::vec2(1.f));
    const float knob = std::min(size.x, size.y) * 0.5f;
    const glm::vec2 reach = glm::max(size * 0.5f - glm::vec2(knob * 0.5f), glm::vec2(1.f));
    const glm::vec2 centre = box.centre();
    return {(at.x - centre.x) / reach.x, (centre.y - at.y) / reach.y};
}

void push(Joystick& stick, glm::vec2 deflection) {
    stick.setDeflection(deflection.x, stick.horizontalOnly ? 0.f : deflection.y);
}

}  // namespace

void TouchControls::simulate(World& world, float /*gameDeltaSeconds*/) {
    const std::vector<Touch>& touches = world.service<Input>().touches();
    if (touches.empty()) return;
    world_ = &world;
    screen_ = pixelsOf(world.service<Input>().screen());
    hud_.reset();
    for (const Touch& touch : touches) {
        const glm::vec2 at{touch.x * screen_.x, touch.y * screen_.y};
        auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& held) { return held.id == touch.id; });
        switch (touch.phase) {
            case TouchPhase::Down:
                // A down for a finger still held: its up was lost (a window that lost the mouse), so it
                // lets go first.
                if (finger != fingers_.end()) {
                    const Finger lost = *finger;
                    fingers_.erase(finger);
                    up(lost);
                }
                down(touch, at);
                break;
            case TouchPhase::Move:
                if (finger != fingers_.end()) move(*finger, at);
                break;
            case TouchPhase::Up:
                if (finger != fingers_.end()) {
                    const Finger lifted = *finger;
                    fingers_.erase(finger);
                    up(lifted);
                }
                break;
        }
    }
    hud_.reset();
}

const std::vector<PlacedWidget>& TouchControls::hud() {
    if (!hud_) hud_ = layOutHud(*world_, screen_);
    return *hud_;
}

void TouchControls::down(const Touch& touch, glm::vec2 at) {
    Finger finger{touch.id, at, {}, {}};
    const PlacedWidget* touched = touchedAt(hud(), at);
    // A control already under another finger stays that finger's.
    if (touched != nullptr && !holds(*touched->widget)) {
        if (touched->kind == PlacedWidget::Kind::Button) {
            auto& button = static_cast<Button&>(*touched->widget);
            finger.button = Ref<Button>(button);
            if (button.repeatSeconds > 0.f && button.interactable) button.setHeld(true);
        } else if (touched->kind == PlacedWidget::Kind::Joystick) {
            auto& stick = static_cast<Joystick&>(*touched->widget);
            finger.stick = Ref<Joystick>(stick);
            push(stick, deflectionAt(touched->box, at));
        }
    }
    fingers_.push_back(finger);
}

void TouchControls::move(Finger& finger, glm::vec2 at) {
    finger.at = at;
    if (Joystick* stick = finger.stick.get()) push(*stick, deflectionAt(placeOnScreen(*stick, screen_), at));
}

void TouchControls::up(const Finger& finger) {
    if (Joystick* stick = finger.stick.get()) push(*stick, {0.f, 0.f});
    Button* button = finger.button.get();
    if (button == nullptr) return;
    if (button->repeatSeconds > 0.f) {
        button->setHeld(false);
        return;
    }
    // A tap clicks where it lifts on its own button, as a phone's does: sliding off takes it back.
    const PlacedWidget* touched = touchedAt(hud(), finger.at);
    if (touched != nullptr && touched->widget == button) button->click();
}

bool TouchControls::holds(const Widget& widget) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& finger) {
        return finger.button.get() == &widget || finger.stick.get() == &widget;
    });
}

}  // namespace dash
