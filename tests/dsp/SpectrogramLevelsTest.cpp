/*
 * Checks how a point in a rectangle picks a level and how that level is rescaled.
 */
#include "dsp/SpectrogramLevels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(GetSpectrogramAmplitue, RescalesByTheRealQuotientAndIsZeroOutside) {
  // 4 columns of 3 rows in a 4 x 3 rectangle.
  const std::vector<double> levels = {0, 1, 2, 10, 11, 12, 17.5, 35, 34.9, 30, 31, 32};
  const Rect r = {0, 0, 3, 4};
  struct Case {
    Point p;
    int expected;
  };
  // Levels lie column by column: {2, 2} reads 34.9, and 34.9 * 90 / 35 = 89.7 is truncated to 89.
  for (const Case c : {Case{{1, 2}, 90}, Case{{0, 2}, 45}, Case{{2, 2}, 89}, Case{{0, 0}, 0},
                       Case{{2, 1}, 30}, Case{{0, 4}, 0}, Case{{3, 0}, 0}, Case{{0, -1}, 0}}) {
    EXPECT_EQ(GetSpectrogramAmplitue(levels, r, 3, 4, 35, 90, c.p), c.expected)
        << c.p.v << ',' << c.p.h;
  }
  // A zero divisor and a rectangle without width both give 0.
  EXPECT_EQ(GetSpectrogramAmplitue(levels, r, 3, 4, 0, 90, {1, 1}), 0);
  EXPECT_EQ(GetSpectrogramAmplitue(levels, {0, 0, 3, 0}, 3, 4, 35, 90, {1, 1}), 0);
}

} // namespace
