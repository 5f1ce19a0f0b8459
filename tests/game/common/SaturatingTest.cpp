/*
 * Checks saturatingAdd inside the int range and at both ends, where a plain signed sum would
 * overflow, which is undefined behaviour.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/common/Saturating.h"

namespace dash {
namespace {

TEST(Saturating, SumsWithinTheRangeAndStopsAtEitherEnd) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    struct Case {
        int total, change, sum;
    };
    // The last row shows that a total at the top can still come down.
    for (const Case& c :
         {Case{10, 50, 60}, Case{102, -100, 2}, Case{kMost - 1, 1, kMost}, Case{kMost, 1, kMost},
          Case{kMost, kMost, kMost}, Case{kLeast, -1, kLeast}, Case{kMost, -100, kMost - 100}})
        EXPECT_EQ(saturatingAdd(c.total, c.change), c.sum) << c.total << " + " << c.change;
}

}  // namespace
}  // namespace dash
