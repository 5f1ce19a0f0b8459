/*
 * Compares the applied volume with three levels each late frame and activates only the nearest
 * one's frame.
 */
#include "game/menus/VolumeFrames.h"

#include <cmath>

#include "engine/core/Object.h"

namespace dash {

void VolumeFrames::onLateFrame() {
    const ChangeVolume* control = volume.get();
    if (!control) return;
    const float now = control->volume();
    const float low = std::abs(now - lowVolume);
    const float mid = std::abs(now - midVolume);
    const float high = std::abs(now - highVolume);
    // Ties go to the earlier of low, mid, high, so two frames never light together.
    if (Object* frame = lowFrame.get()) frame->setActive(low <= mid && low <= high);
    if (Object* frame = midFrame.get()) frame->setActive(mid < low && mid <= high);
    if (Object* frame = highFrame.get()) frame->setActive(high < low && high < mid);
}

}  // namespace dash
