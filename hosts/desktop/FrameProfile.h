#pragma once

#include <array>
#include <chrono>
#include <iosfwd>
#include <vector>

namespace dash {

/// Where the frames' time goes, for `--profile`: each frame's parts are timed and, at the end, the
/// median and 99th percentile frame time and each part's share are reported.
class FrameProfile {
public:
    enum Part { Input, Simulation, Renderer, Ui, Present, kParts };

    explicit FrameProfile(bool enabled) : enabled_(enabled) {}
    bool enabled() const { return enabled_; }
    /// Starts a frame's clock.
    void beginFrame();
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
    };

    bool enabled_;
    Clock::time_point frameStart_{};
    Clock::time_point last_{};
    Frame current_{};
    std::vector<Frame> frames_;
};

}  // namespace dash
