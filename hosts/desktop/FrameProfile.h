#pragma once

#include <array>
#include <chrono>
#include <iosfwd>
#include <vector>

namespace dash {

/// Where the frames' time goes, for `--profile`. Every other frame is split: the host waits for the
/// driver after each part (glFinish), so the parts' shares are true but the frame is a little longer.
/// The frames in between run as a player's do and give the median and 99th percentile frame time.
class FrameProfile {
public:
    enum Part { Input, Simulation, Renderer, Ui, Present, kParts };

    explicit FrameProfile(bool enabled) : enabled_(enabled) {}
    bool enabled() const { return enabled_; }
    /// Starts a frame's clock.
    void beginFrame();
    /// True when this frame is split: the host finishes the driver's work after each part.
    bool splitting() const { return enabled_ && frames_.size() % 2 == 1; }
    /// The time since the last mark belongs to `part`.
    void mark(Part part);
    /// Ends the frame.
    void endFrame();
    /// The figures, in a few lines; frames before `warmUp` (shader compiles, first uploads) are left out.
    void report(std::ostream& out, std::size_t warmUp = 30) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Frame {
        std::array<double, kParts> parts{};
        double total = 0;
        bool split = false;
    };

    bool enabled_;
    Clock::time_point frameStart_{};
    Clock::time_point last_{};
    Frame current_{};
    std::vector<Frame> frames_;
};

}  // namespace dash
