/*
 * Turns the platform's finger and mouse reports into touches, queues them, and passes the queue to
 * the world's input before a frame. Down, move and up reports all go through change into waiting_,
 * which handOver empties, repeating each touch to the note when one is set. Slots in fingers_ are
 * freed and reused but not erased, so a finger keeps its id until it lifts.
 */
#include "hosts/common/PointerInput.h"

#include <algorithm>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace dash {

namespace {

// A window reports a mouse dragged past its edge: the game's screen ends there.
float onScreen(float fraction) {
    // std::clamp would hand NaN straight back, as comparisons with it are false. 1.2 becomes 1.
    return std::isnan(fraction) ? 0.f : std::clamp(fraction, 0.f, 1.f);
}

}  // namespace

int PointerInput::idOf(FingerKey finger) const {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].second && fingers_[i].first == finger) return static_cast<int>(i) + 1;
    return -1;
}

void PointerInput::fingerDown(FingerKey finger, float x, float y) {
    // A second down without an up closes the old touch first, even while blocked, so one finger
    // can't hold two slots.
    if (idOf(finger) >= 0) fingerUp(finger);
    if (blocked_) return;
    // With fingers 1 and 2 down, lifting 1 frees slot 0, and the next finger becomes 1 while the
    // other stays 2.
    auto free = std::find_if(fingers_.begin(), fingers_.end(), [](const auto& slot) { return !slot.second; });
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), {finger, false});
    *free = {finger, true};
    change(static_cast<int>(free - fingers_.begin()) + 1, TouchPhase::Down, x, y);
}

void PointerInput::fingerMove(FingerKey finger, float x, float y) {
    if (const int id = idOf(finger); id >= 0) change(id, TouchPhase::Move, x, y);
}

void PointerInput::fingerUp(FingerKey finger) {
    const int id = idOf(finger);
    if (id < 0) return;
    fingers_[static_cast<std::size_t>(id - 1)].second = false;
    // The zeros are placeholders: the recorded line for an up carries no position.
    change(id, TouchPhase::Up, 0.f, 0.f);
}

void PointerInput::mouseDown(float x, float y) {
    if (mouseDown_) mouseUp();
    if (blocked_) return;
    mouseDown_ = true;
    change(kMouse, TouchPhase::Down, x, y);
}

void PointerInput::mouseMove(float x, float y) {
    if (mouseDown_) change(kMouse, TouchPhase::Move, x, y);
}

void PointerInput::mouseUp() {
    if (!mouseDown_) return;
    mouseDown_ = false;
    change(kMouse, TouchPhase::Up, 0.f, 0.f);
}

void PointerInput::liftAll() {
    mouseUp();
    for (const auto& [finger, isDown] : fingers_)
        if (isDown) fingerUp(finger);
}

std::size_t PointerInput::down() const {
    return static_cast<std::size_t>(
        std::count_if(fingers_.begin(), fingers_.end(), [](const auto& slot) { return slot.second; }) +
        (mouseDown_ ? 1 : 0));
}

void PointerInput::change(int id, TouchPhase phase, float x, float y) {
    addTouch(waiting_, {id, phase, onScreen(x), onScreen(y)});
}

void PointerInput::handOver(World& world) {
    for (const Touch& touch : waiting_) {
        world.service<Input>().touch(touch);
        if (!note_) continue;
        const std::string id = std::to_string(touch.id);
        if (touch.phase == TouchPhase::Up)
            note_("touch", {id, "up"});
        else
            note_("touch", {id, touch.phase == TouchPhase::Down ? "down" : "move", numberText(touch.x),
                            numberText(touch.y)});
    }
    waiting_.clear();
}

}  // namespace dash
