/*
 * Times frames on the steady clock; what the clamp cuts from a stall is dropped, not carried over.
 */
#include "hosts/common/FrameClock.h"

#include <algorithm>

namespace dash {

float FrameClock::next() {
    const auto now = std::chrono::steady_clock::now();
    float seconds = started_ ? std::chrono::duration<float>(now - last_).count() : kFirstFrameSeconds;
    started_ = true;
    last_ = now;
    return std::clamp(seconds, 0.f, kMaxFrameSeconds);
}

}  // namespace dash
