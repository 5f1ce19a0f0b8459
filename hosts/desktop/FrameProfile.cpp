/*
 * Times frames on a steady clock, divides them into parts and prints a summary. The calls go in
 * the order `beginFrame`, a `mark` as each part finishes, then `endFrame`, which stores the frame
 * for `report`. A mark charges its part with the time since the previous mark, or since the
 * frame's start for the first one. When the mode is off, these calls return at once.
 */
#include "hosts/desktop/FrameProfile.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace dash {

namespace {

double millisecondsBetween(std::chrono::steady_clock::time_point from,
                           std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Takes the values by copy because it sorts them. The rank is rounded to the nearest index: of
// five values, a share of 0.5 picks index 2 and 0.99 picks index 4. An even count gives the upper
// middle value, not an average.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

void FrameProfile::beginFrame() {
    if (!enabled()) return;
    frameStart_ = last_ = Clock::now();
    current_ = {};
}

void FrameProfile::mark(Part part) {
    if (!enabled()) return;
    const Clock::time_point now = Clock::now();
    // Adding instead of assigning lets a part be marked several times in one frame.
    current_.parts[static_cast<std::size_t>(part)] += millisecondsBetween(last_, now);
    last_ = now;
}

void FrameProfile::endFrame() {
    if (!enabled()) return;
    current_.total = millisecondsBetween(frameStart_, Clock::now());
    frames_.push_back(current_);
}

void FrameProfile::report(std::ostream& out, std::size_t warmUp) const {
    if (!enabled()) return;
    // At least three frames must remain after the warm-up, so with 30 skipped, 33 is the fewest
    // that print figures. This also keeps the divisions by the count below away from zero.
    if (frames_.size() <= warmUp + 2) {
        out << "profile: " << frames_.size() << " frames, too few to measure (the first " << warmUp
            << " are warm-up)\n";
        return;
    }
    std::vector<double> totals;
    std::array<double, kParts> sums{};
    double sum = 0;
    for (std::size_t i = warmUp; i < frames_.size(); ++i) {
        const Frame& frame = frames_[i];
        totals.push_back(frame.total);
        sum += frame.total;
        for (std::size_t p = 0; p < sums.size(); ++p)
            sums[p] += frame.parts[p];
    }
    const double median = percentile(totals, 0.5);
    char line[256];
    std::snprintf(
        line, sizeof line,
        "profile: %zu frames%s, frame time median %.2f ms (%.0f fps), p99 %.2f ms, max %.2f ms, mean "
        "%.2f ms\n",
        totals.size(), splitting() ? " (split)" : "", median, median > 0 ? 1000.0 / median : 0.0,
        percentile(totals, 0.99), percentile(totals, 1.0), sum / static_cast<double>(totals.size()));
    out << line;
    // Unsplit, the driver may do a part's work later (at the swap), so the shares say little: only split
    // frames print them.
    if (!splitting()) return;
    // Indexed by `Part`, so the names must stay in the enum's order.
    const char* names[kParts] = {"input", "simulation", "renderer", "ui", "present"};
    double accounted = 0;
    out << "profile: share of each part:";
    for (std::size_t p = 0; p < sums.size(); ++p) {
        accounted += sums[p];
        std::snprintf(line, sizeof line, " %s %.1f%% (%.2f ms)", names[p], 100.0 * sums[p] / sum,
                      sums[p] / static_cast<double>(totals.size()));
        out << line;
    }
    // Time between the last mark and `endFrame` belongs to no part and shows up here: 950 ms
    // accounted for out of 1000 leaves 5.0%.
    std::snprintf(line, sizeof line, " other %.1f%%\n", 100.0 * (sum - accounted) / sum);
    out << line;
}

}  // namespace dash
