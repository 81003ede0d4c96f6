/*
 * Checks the arithmetic that turns a window's size into boxes for choosers, colour wells and
 * drawing views, without opening a window. Boxes are {x, y, width, height} with y counted up from
 * the bottom edge, and the expected numbers are written out rather than computed.
 */
#include "ui/dataentry/DataEntryLayout.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct ControlCase {
  Chooser chooser;
  int x;
  int y;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << "chooser " << static_cast<int>(c.chooser);
}

class ChooserPlace : public ::testing::TestWithParam<ControlCase> {};

// A window 426 high divides 400: the F0 chooser an eighth up, F1 ... F5 climbing through the
// formant view, the amplitude choosers in the top quarter.
TEST_P(ChooserPlace, InAWindow426High) {
  const ControlCase& c = GetParam();
  EXPECT_EQ(chooserBox(c.chooser, 426), (WindowBox{c.x, c.y, 45, 25}));
}

// F1 ... F5 stand at 4/12 ... 8/12 of 400, cut to whole pixels: 5/12 is 166.67, giving 166. The
// amplitude rows are 21 apart.
INSTANTIATE_TEST_SUITE_P(
    Choosers, ChooserPlace,
    ::testing::Values(ControlCase{Chooser::F0, 5, 50}, ControlCase{Chooser::F1, 5, 133},
                      ControlCase{Chooser::F2, 5, 166}, ControlCase{Chooser::F3, 5, 200},
                      ControlCase{Chooser::F4, 5, 233}, ControlCase{Chooser::F5, 5, 266},
                      ControlCase{Chooser::AV, 5, 379}, ControlCase{Chooser::APV, 50, 379},
                      ControlCase{Chooser::A1F, 5, 358}, ControlCase{Chooser::A2F, 5, 337},
                      ControlCase{Chooser::A3F, 5, 316}, ControlCase{Chooser::A4F, 50, 337},
                      ControlCase{Chooser::A5F, 50, 316}));

} // namespace

TEST(DataEntryLayout, ColourWellsSitRightOfTheirChoosers) {
  // The wells checked here have their chooser's y, and x is 5 + 45 = 50, the chooser's right edge.
  EXPECT_EQ(colorWellBox(0, 426), (WindowBox{50, 50, 45, 25}));
  EXPECT_EQ(colorWellBox(3, 426), (WindowBox{50, 200, 45, 25}));
  EXPECT_EQ(colorWellBox(5, 426), (WindowBox{50, 266, 45, 25}));
}

TEST(DataEntryLayout, ViewsStackFromTheBottomOverTheHeightLess26) {
  // The width is 705 - 105. Each view starts where the one below it ends: 5 + 100 = 105, then 105
  // + 200 = 305. The top one is a quarter less 5, so 95.
  EXPECT_EQ(drawingViewBox(DrawingViewRow::F0, 705, 426), (WindowBox{100, 5, 600, 100}));
  EXPECT_EQ(drawingViewBox(DrawingViewRow::Formants, 705, 426), (WindowBox{100, 105, 600, 200}));
  EXPECT_EQ(drawingViewBox(DrawingViewRow::Amplitudes, 705, 426), (WindowBox{100, 305, 600, 95}));
  // Divisions truncate: 375 / 4 = 93, 750 / 4 = 187.
  EXPECT_EQ(drawingViewBox(DrawingViewRow::Formants, 800, 401), (WindowBox{100, 98, 695, 187}));
  EXPECT_EQ(drawingViewBox(DrawingViewRow::Amplitudes, 800, 401), (WindowBox{100, 285, 695, 88}));
}
