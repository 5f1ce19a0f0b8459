#pragma once

#include <array>
#include <chrono>
#include <iosfwd>
#include <vector>

namespace dash {

/// Where the frames' time goes, for `--profile`. Timed, every frame runs as a player's does and counts
/// towards the median and 99th percentile. Split, every frame waits for the driver after each part
/// (glFinish), so the parts' shares are true but each frame is a little longer than a player's.
class FrameProfile {
public:
    enum Part { Input, Simulation, Renderer, Ui, Present, kParts };
    enum class Mode { Off, Timed, Split };

    explicit FrameProfile(Mode mode) : mode_(mode) {}
    bool enabled() const { return mode_ != Mode::Off; }
    /// Starts a frame's clock.
    void beginFrame();
    /// True when frames are split: the host finishes the driver's work after each part.
    bool splitting() const { return mode_ == Mode::Split; }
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

    Mode mode_;
    Clock::time_point frameStart_{};
    Clock::time_point last_{};
    Frame current_{};
    std::vector<Frame> frames_;
};

}  // namespace dash
