/*
 * Checks the pixels that ImageCanvas paints and the way it packs colours. Each LineCase is stroked
 * in red on a small white image, and the painted pixels must equal the expected ones, also when
 * the ends lie far outside or are not finite. A separate test compares the packed red and blue
 * bytes with a reference rounding.
 */
#include "plot/ImageCanvas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 10;
constexpr int kHeight = 8;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Pixels = std::vector<std::pair<int, int>>;

Pixels row(int y) {
  Pixels p;
  for (int x = 0; x < kWidth; ++x)
    p.emplace_back(x, y);
  return p;
}

Pixels column(int x) {
  Pixels p;
  for (int y = 0; y < kHeight; ++y)
    p.emplace_back(x, y);
  return p;
}

Pixels diagonal() {
  Pixels p;
  for (int i = 0; i < kHeight; ++i)
    p.emplace_back(i, i);
  return p;
}

struct LineCase {
  std::string name;
  double x0, y0, x1, y1;
  Pixels expected; // in row-major order
};

class StrokedLine : public testing::TestWithParam<LineCase> {};

TEST_P(StrokedLine, PaintsOnlyItsPixelsInsideTheImage) {
  const LineCase& c = GetParam();
  ImageCanvas image(kWidth, kHeight);
  image.setStrokeColor({1, 0, 0, 1});
  image.strokeLine(c.x0, c.y0, c.x1, c.y1);
  Pixels painted;
  // Scanning row by row yields the pixels ordered by y, then x, and the expected list is sorted
  // the same way below. A touched pixel must be fully red, so blended edges would fail.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (image.pixel(x, y) != 0xffffffffu) {
        EXPECT_EQ(image.pixel(x, y), 0xffff0000u);
        painted.emplace_back(x, y);
      }
  Pixels expected = c.expected;
  std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
    return std::pair{a.second, a.first} < std::pair{b.second, b.first};
  });
  EXPECT_EQ(painted, expected);
}

// A power of two is exact, and 2^1000 is still finite.
const double kHuge = std::ldexp(1.0, 1000);

// Slanted lines round halves up between their ends: at x = 2 the height 1.5 paints row 2.
// PastTheCornerWithinTheBoundingBox keeps to x + y = -2, so its box overlaps the image but the
// line does not. From -DBL_MAX to DBL_MAX the difference overflows to infinity, yet row 5 must be
// painted. An end that is not finite paints nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokedLine,
    testing::Values(
        LineCase{"Inside", 1, 2, 6, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        LineCase{"InsideSlanted", 1, 1, 5, 3, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
        LineCase{"OnePoint", 4.5, 4.5, 4.5, 4.5, {{4, 4}}},
        LineCase{"CrossingBothSides", -50, 3, 50, 3, row(3)},
        LineCase{"CrossingTopAndBottom", 2, -5, 2, 20, column(2)},
        LineCase{"CrossingTheCorners", -3, -3, 20, 20, diagonal()},
        LineCase{"LeavingOnTheRight", 7, 6, 30, 6, {{7, 6}, {8, 6}, {9, 6}}},
        LineCase{"OnTheRightEdge", 10, 0, 10, 8, {}},
        LineCase{"LeftOfTheImage", -5, -5, -1, 20, {}}, LineCase{"BelowTheImage", 0, 9, 9, 30, {}},
        LineCase{"PastTheCornerWithinTheBoundingBox", -5, 3, 3, -5, {}},
        LineCase{"BeyondTheIntRange", -3e9, 1, 3e9, 1, row(1)},
        LineCase{"Enormous", -1e300, 4, 1e300, 4, row(4)},
        LineCase{"AsLargeAsADoubleGoes", -DBL_MAX, 5, DBL_MAX, 5, row(5)},
        LineCase{"EnormousVertical", 3, DBL_MAX, 3, -1e18, column(3)},
        LineCase{"EnormousDiagonal", 0, 0, kHuge, kHuge, diagonal()},
        LineCase{"EnormousAndOutside", -DBL_MAX, -DBL_MAX, -1e300, DBL_MAX, {}},
        LineCase{"NotANumber", kNaN, 1, 5, 1, {}}, LineCase{"Infinite", 0, 1, kInfinity, 1, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

} // namespace

// Each component is round(clamp(c, 0, 1) * 255) with halves away from zero, as the library's
// lround gives it, for values at and either side of every rounding step, outside the range
// and not a number.
TEST(PackedColor, RoundsEveryComponentAsLround) {
  // Only NaN differs from itself, and it maps to 0 without reaching lround.
  const auto expected = [](double c) {
    return c == c ? static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)) : 0u;
  };
  std::vector<double> values = {-1.0, -0.0, 0.0, 1.0, 2.0, kInfinity, -kInfinity, kNaN};
  for (int step = 0; step <= 510; ++step) {
    // c * 255 is step / 2, so odd steps sit on a rounding boundary: step 1 gives 0.5, which
    // becomes 1, while the value just below it gives 0.
    const double c = step / 510.0;
    values.insert(values.end(), {c, std::nextafter(c, 0.0), std::nextafter(c, 1.0)});
  }
  for (const double c : values) {
    // Blue carries 1 - c, so each value tests two bytes: red in bits 16 to 23 and blue in the
    // lowest eight.
    const std::uint32_t packed = ImageCanvas::packed({c, 0.25, 1.0 - c, 1.0});
    EXPECT_EQ(packed >> 16 & 0xffu, expected(c)) << c;
    EXPECT_EQ(packed & 0xffu, expected(1.0 - c)) << c;
  }
}
