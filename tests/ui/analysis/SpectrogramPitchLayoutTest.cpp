/*
 * Checks the arithmetic that splits a window's content between the spectrogram and the pitch strip
 * below it. A ViewFrame is x, y, width and height with y counted up from the bottom, whereas a
 * Rect is top, left, bottom, right.
 */
#include "ui/analysis/SpectrogramPitchLayout.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct LayoutCase {
  std::string name;
  double frameWidth, frameHeight;
  ViewFrame pitch, spectrogram;
};

class SpectrogramPitchLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(SpectrogramPitchLayout, StacksTheSpectrogramOverTheLowestQuarter) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(pitchViewFrame(c.frameWidth, c.frameHeight), c.pitch);
  EXPECT_EQ(spectrogramViewFrame(c.frameWidth, c.frameHeight), c.spectrogram);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SpectrogramPitchLayout,
    testing::Values(
        // t = 374: quarters of 93 and 280.
        LayoutCase{"OpeningSize", 800, 400, {5, 5, 790, 93}, {5, 98, 790, 280}},
        // t = 274: 68 and 205, the quarters taken whole.
        LayoutCase{"IntegerQuarters", 600, 300, {5, 5, 590, 68}, {5, 73, 590, 205}},
        LayoutCase{"FractionalFrame", 800.9, 400.7, {5, 5, 790, 93}, {5, 98, 790, 280}},
        LayoutCase{"TooSmallForTheMargins", 8, 20, {5, 5, 0, 0}, {5, 5, 0, 0}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(ViewFrame, CountsTheTopEdgeDownFromTheTopOfTheContent) {
  // 400 - 98 - 280 = 22, and for the strip 400 - 5 - 93 = 302.
  EXPECT_EQ(spectrogramViewFrame(800, 400).top(400), 22);
  EXPECT_EQ(pitchViewFrame(800, 400).top(400), 302);
}

TEST(ViewBounds, HoldsTheSizesWithin16Bits) {
  EXPECT_EQ(viewBounds(790, 280), (Rect{0, 0, 280, 790}));
  EXPECT_EQ(viewBounds(40000, -3), (Rect{0, 0, 0, 32767}));
}

} // namespace
