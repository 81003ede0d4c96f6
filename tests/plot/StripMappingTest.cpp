/*
 * Checks the arithmetic between pixels and plot units in both directions: strips along the x axis
 * and values up the y axis. Every row of the table names a rule, an axis and an input, apply calls
 * the function for that rule, and one test compares the result. An empty optional means that the
 * axis cannot be mapped, which is different from a valid 0. The rows give the exact rounding that
 * callers get.
 */
#include "plot/StripMapping.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Selects the function under test. StripPixel and ValueY go from units to pixels, StripUnder and
// ValueAt from pixels to units.
enum class Rule { StripPixel, StripUnder, StripWidth, ValueY, ValueAt };

// Only the axis that the rule uses matters, so the other is left as {}. StripWidth ignores the
// input as well.
struct MappingCase {
  std::string name;
  Rule rule;
  StripAxis strips;
  ValueAxis values;
  double input;
  std::optional<int> expected;
};

std::optional<int> apply(const MappingCase& c) {
  switch (c.rule) {
  case Rule::StripPixel:
    return stripPixel(c.strips, c.input);
  case Rule::StripUnder:
    return stripUnder(c.strips, c.input);
  case Rule::StripWidth:
    return stripWidth(c.strips);
  case Rule::ValueY:
    return valueY(c.values, c.input);
  case Rule::ValueAt:
    return valueAt(c.values, c.input);
  }
  // Reached only by a value that is none of the enumerators, since every case returns.
  return std::nullopt;
}

class StripMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(StripMapping, FollowsItsRule) {
  // Compares optionals, so a 0 where nothing is expected fails, and the reverse too.
  EXPECT_EQ(apply(GetParam()), GetParam().expected);
}

// A 600-wide view over 20 frames (30 pixels a strip), a 100-high one over 0 ... 3000.
const StripAxis kTwentyFrames = frameStrips(600, 20);
// 30 units a pixel: 25 pixels down leaves 75 above the bottom, which is 2250.
const ValueAxis kF0View = fullScaleValues(100, 3000);
constexpr std::nullopt_t kNothing = std::nullopt;

// A strip axis lists origin, width, strip count and first unit: {10, 900, 900, 100} puts unit 200
// at 10 + (200 - 100) x 1 = 110. A value axis lists bottom, height, floor and range, not a
// maximum: with {120, 100, 50, 250}, pixel 70 is halfway up, so 50 + 125 = 175. valueY truncates
// the height before subtracting it: 57 of 100 over 7 pixels is 3.99, cut to 3, so y = 7 - 3 = 4. A
// scale that overflows to infinity, as 600 / 1e-320 does, gives nothing, while a pixel past the
// int range is held at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripMapping,
    testing::Values(
        // The strip under the pointer; strip k is frame k + 1.
        MappingCase{"StripAtTheLeftEdge", Rule::StripUnder, kTwentyFrames, {}, 0, 0},
        MappingCase{"StripOfFrame4", Rule::StripUnder, kTwentyFrames, {}, 95, 3},
        MappingCase{"StripOfTheLastFrame", Rule::StripUnder, kTwentyFrames, {}, 599, 19},
        MappingCase{"StripTruncatesTowardZero", Rule::StripUnder, kTwentyFrames, {}, -29, 0},
        MappingCase{"StripOfAShiftedAxis", Rule::StripUnder, {40, 300, 6}, {}, 139, 1},
        MappingCase{"StripOverNoPixels", Rule::StripUnder, {0, 0, 20}, {}, 5, kNothing},
        // Where a frame's square or a column is drawn.
        MappingCase{"PixelOfFrame4", Rule::StripPixel, kTwentyFrames, {}, 3, 90},
        MappingCase{"PixelOfAFractionalScale", Rule::StripPixel, frameStrips(790, 300), {}, 7, 18},
        MappingCase{
            "PixelFromAnOriginAndFirstUnit", Rule::StripPixel, {10, 900, 900, 100}, {}, 200, 110},
        MappingCase{"PixelBeyondTheIntRange", Rule::StripPixel, kTwentyFrames, {}, 1e12, INT_MAX},
        MappingCase{"PixelOfNoStrips", Rule::StripPixel, {0, 600, 0}, {}, 3, kNothing},
        MappingCase{"PixelOverNoPixels", Rule::StripPixel, {0, 0, 20}, {}, 3, kNothing},
        MappingCase{"PixelOfAnUnboundedScale", Rule::StripPixel, {0, 600, 1e-320}, {}, 0, kNothing},
        MappingCase{"WidthOfAStrip", Rule::StripWidth, kTwentyFrames, {}, 0, 30},
        MappingCase{"WidthBelowAPixel", Rule::StripWidth, {0, 100, 300}, {}, 0, 0},
        MappingCase{"WidthOfNoStrips", Rule::StripWidth, {0, 100, 0}, {}, 0, kNothing},
        // The value under the pointer: the top edge is full scale, the bottom edge 0.
        MappingCase{"ValueAtTheTop", Rule::ValueAt, {}, kF0View, 0, 3000},
        MappingCase{"ValueAQuarterDown", Rule::ValueAt, {}, kF0View, 25, 2250},
        MappingCase{"ValueJustAboveTheBottom", Rule::ValueAt, {}, kF0View, 99, 30},
        MappingCase{"ValueAtTheBottom", Rule::ValueAt, {}, kF0View, 100, 0},
        MappingCase{"ValueTruncatesTowardZero", Rule::ValueAt, {}, fullScaleValues(7, 100), 3, 57},
        MappingCase{"ValueFromAFloor", Rule::ValueAt, {}, {120, 100, 50, 250}, 70, 175},
        MappingCase{"ValueOfNoHeight", Rule::ValueAt, {}, fullScaleValues(0, 3000), 0, kNothing},
        // A value's height: the top of its square.
        MappingCase{"FullScaleAtTheTop", Rule::ValueY, {}, fullScaleValues(187, 5000), 5000, 0},
        MappingCase{"HeightOfAValue", Rule::ValueY, {}, kF0View, 2250, 25},
        MappingCase{"HeightOfAFractionalScale", Rule::ValueY, {}, fullScaleValues(7, 100), 57, 4},
        MappingCase{"HeightAboveAFloor", Rule::ValueY, {}, {120, 100, 50, 250}, 100, 100},
        MappingCase{"HeightOverNoRange", Rule::ValueY, {}, {120, 100, 300, 0}, 300, kNothing},
        MappingCase{"HeightOfNoPixels", Rule::ValueY, {}, {120, 0, 0, 300}, 100, kNothing}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

} // namespace
