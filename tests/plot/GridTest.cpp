/*
 * Pins down where TimeGrids and DrawAnyGrid put their lines and labels, using the coordinates a
 * RecordingCanvas collects. TimeGrids draws vertical time lines with a given or automatic step;
 * DrawAnyGrid draws horizontal lines in mode 1 and vertical ones in mode 2. The first tests check
 * exact positions and degenerate ranges, and the GridLabels tests check that labels are thinned
 * out until they neither overlap nor leave the strip. Rects are written top, left, bottom, right,
 * and a character is 6 pixels wide and 12 high.
 */
#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<double> lineXs(const RecordingCanvas& canvas) {
  std::vector<double> xs;
  for (const auto& line : canvas.lines)
    xs.push_back(line.x0);
  return xs;
}

TEST(TimeGrids, AutomaticStepOverASecondIsFiftyAndStopsAtTheRightEdge) {
  RecordingCanvas canvas;
  // The step of 0 asks for the automatic one. At one pixel per unit the line for 1000 would fall
  // on the right edge and is left out. The 4 shortens each line at its lower end, from 100 to 96.
  TimeGrids(canvas, {0, 0, 100, 1000}, 4, true, 0.0, 1000.0, 0, false);
  ASSERT_EQ(canvas.lines.size(), 19u); // 50 ... 950 of the 30 candidates
  EXPECT_EQ(canvas.lines.front(), (RecordingCanvas::Line{50, 96, 50, 0, kGridGrey}));
  EXPECT_EQ(canvas.lines.back().x0, 950);
  ASSERT_EQ(canvas.texts.size(), 19u);
  // Labels centred under their line, below the bottom edge.
  EXPECT_EQ(canvas.texts.front(), (RecordingCanvas::Text{"50", 50 - 6, 100, kLabelGrey}));
}

TEST(TimeGrids, AutomaticStepIsTheFirstGivingFewerThan31Lines) {
  struct Case {
    double span;
    std::string firstLabel;
  };
  // A span of 30 in steps of 1 gives 30 lines, which is few enough; 31 gives one too many and
  // moves on to 2. The limit does not hold for 1e8, where the step stays at 100000 although that
  // makes about 1000 lines.
  for (const Case& c : {Case{30, "1"}, Case{31, "2"}, Case{1000, "50"}, Case{100000, "5000"},
                        Case{1e8, "100000"}}) {
    RecordingCanvas canvas;
    TimeGrids(canvas, {0, 0, 50, 1000}, 0, false, 0.0, c.span, 0, false);
    // Turning the lines off leaves the labels in place.
    EXPECT_TRUE(canvas.lines.empty());
    ASSERT_FALSE(canvas.texts.empty()) << c.span;
    EXPECT_EQ(canvas.texts.front().text, c.firstLabel) << c.span;
  }
}

TEST(TimeGrids, FirstLineLiesAfterTheStartAndLabelsCountFromTheFirstValue) {
  RecordingCanvas canvas;
  TimeGrids(canvas, {10, 5, 60, 905}, 0, true, 100.0, 1000.0, 100, true);
  // 900 units over 900 pixels: 200 is 100 pixels in.
  ASSERT_FALSE(canvas.lines.empty());
  EXPECT_EQ(canvas.lines.front(), (RecordingCanvas::Line{105, 60, 105, 10, kGridGrey}));
  // The strip starts at x = 5, so 200 lies at 5 + 100 = 105. The start, 100, and the end, 1000,
  // fall on the edges and get no line.
  EXPECT_EQ(lineXs(canvas), (std::vector<double>{105, 205, 305, 405, 505, 605, 705, 805}));
  // Shown from the first grid value, inside the strip above its bottom edge.
  EXPECT_EQ(canvas.texts.front(), (RecordingCanvas::Text{"100", 105 - 9, 60 - 12, kLabelGrey}));

  RecordingCanvas absolute;
  // The empty unit adds no text, so the first text is still a label. The last flag changes only
  // the number shown: 200 instead of 200 - 100.
  TimeGrids(absolute, {10, 5, 60, 905}, 0, true, 100.0, 1000.0, 100, true, {}, true);
  EXPECT_EQ(absolute.lines, canvas.lines);
  EXPECT_EQ(absolute.texts.front(), (RecordingCanvas::Text{"200", 105 - 9, 60 - 12, kLabelGrey}))
      << "the time itself";
}

TEST(TimeGrids, AZeroOrNegativeSpanDrawsNothing) {
  for (const double end : {100.0, 50.0}) {
    RecordingCanvas canvas;
    TimeGrids(canvas, {0, 0, 50, 500}, 0, true, 100.0, end, 0, false);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_TRUE(canvas.texts.empty());
  }
}

TEST(DrawAnyGrid, HorizontalLinesIncludeTheBottomEdge) {
  RecordingCanvas canvas;
  DrawAnyGrid(canvas, {20, 0, 300, 400}, 0, 5000, 1000, 1, true);
  ASSERT_EQ(canvas.lines.size(), 6u);
  std::vector<double> ys;
  for (const auto& line : canvas.lines)
    ys.push_back(line.y0);
  // 280 pixels for 5000 make 56 for each 1000, counted up from the bottom at 300.
  EXPECT_EQ(ys, (std::vector<double>{300, 244, 188, 132, 76, 20}));
  EXPECT_EQ(canvas.lines[0], (RecordingCanvas::Line{0, 300, 400, 300, kGridGrey}));
  ASSERT_EQ(canvas.texts.size(), 6u);
  // The labels at the edges are kept inside the strip.
  EXPECT_EQ(canvas.texts[0], (RecordingCanvas::Text{"0", 0, 300 - 12, kLabelGrey}));
  // Inner labels are centred, 6 above their line. At the edges that would stick out by 6, so "0"
  // moves up to 288 and "5000" down to 20.
  EXPECT_EQ(canvas.texts[1], (RecordingCanvas::Text{"1000", 0, 244 - 6, kLabelGrey}));
  EXPECT_EQ(canvas.texts[5], (RecordingCanvas::Text{"5000", 0, 20, kLabelGrey}));

  RecordingCanvas inset;
  DrawAnyGrid(inset, {20, 10, 300, 400}, 0, 5000, 1000, 1, false);
  EXPECT_EQ(inset.texts[5].x, 10 + 24 - 5);
}

TEST(DrawAnyGrid, VerticalLinesLeaveOutTheLeftEdge) {
  RecordingCanvas canvas;
  DrawAnyGrid(canvas, {0, 10, 100, 510}, 0, 5000, 1000, 2, true);
  // Unlike in TimeGrids, the right edge has its line here: 5000 lies at 510.
  EXPECT_EQ(lineXs(canvas), (std::vector<double>{110, 210, 310, 410, 510}));
  ASSERT_EQ(canvas.texts.size(), 5u);
  EXPECT_EQ(canvas.texts[0], (RecordingCanvas::Text{"1000", 110 + 12, 100, kLabelGrey}));
}

TEST(DrawAnyGrid, ARangeWiderThanAnIntIsStillDividedTrulyIntoSteps) {
  RecordingCanvas horizontal;
  // The range of 4000000000 is more than a 32-bit int can hold, so a plain int difference would
  // overflow. Four steps over 400 pixels must come out 100 apart.
  DrawAnyGrid(horizontal, {0, 0, 400, 100}, -2000000000, 2000000000, 1000000000, 1, true);
  ASSERT_EQ(horizontal.lines.size(), 5u);
  EXPECT_EQ(horizontal.lines[1].y0, 300);
  EXPECT_EQ(horizontal.texts[4].text, "2000000000");
  RecordingCanvas vertical;
  DrawAnyGrid(vertical, {0, 0, 100, 400}, -2000000000, 2000000000, 1000000000, 2, true);
  EXPECT_EQ(lineXs(vertical), (std::vector<double>{100, 200, 300, 400}));
}

TEST(DrawAnyGrid, DegenerateGridsDrawNothing) {
  struct Case {
    int lo, hi, step, mode;
  };
  // In order: no step, an empty range, an unknown mode, a reversed range, and a vertical grid
  // whose step exceeds its range, which leaves only the line at the left edge that this mode
  // omits.
  for (const Case c : {Case{0, 5000, 0, 1}, Case{300, 300, 50, 1}, Case{0, 5000, 1000, 3},
                       Case{300, 0, 50, 1}, Case{0, 40, 50, 2}}) {
    RecordingCanvas canvas;
    DrawAnyGrid(canvas, {0, 0, 100, 100}, c.lo, c.hi, c.step, c.mode, true);
    EXPECT_TRUE(canvas.lines.empty()) << c.lo << ' ' << c.hi << ' ' << c.step << ' ' << c.mode;
    EXPECT_TRUE(canvas.texts.empty());
  }
}

// The labels' extents along their axis, in drawing order.
struct Extent {
  double start, end;
};

std::vector<Extent> horizontalExtents(const RecordingCanvas& canvas) {
  std::vector<Extent> extents;
  for (const auto& text : canvas.texts)
    extents.push_back(
        {text.x, text.x + canvas.characterWidth * static_cast<double>(text.text.size())});
  return extents;
}

// Takes a copy because it sorts. Once the labels are in order of their start, comparing neighbours
// is enough, and labels that just touch count as apart.
bool apart(std::vector<Extent> extents) {
  std::sort(extents.begin(), extents.end(),
            [](const Extent& a, const Extent& b) { return a.start < b.start; });
  for (std::size_t k = 1; k < extents.size(); ++k)
    if (extents[k].start < extents[k - 1].end) return false;
  return true;
}

TEST(GridLabels, TenSecondsOfTimeLabelsNeverOverlapAtAnyWidthAndStayInside) {
  for (const int width : {200, 350, 500, 790, 1500}) {
    for (const int interval : {0, 10, 100}) {
      RecordingCanvas canvas;
      const Rect r{0, 10, 100, static_cast<std::int16_t>(10 + width)};
      TimeGrids(canvas, r, 0, true, 0.0, 10000.0, interval, false, "ms");
      ASSERT_FALSE(canvas.texts.empty()) << width;
      // The unit is among the texts, so it must keep clear of the labels too.
      EXPECT_TRUE(apart(horizontalExtents(canvas))) << width << " every " << interval;
      for (const Extent& e : horizontalExtents(canvas)) {
        EXPECT_GE(e.start, r.left) << width;
        EXPECT_LE(e.end, r.right) << width;
      }
      // The unit names the axis at its right end.
      EXPECT_EQ(canvas.texts.front().text, "ms");
      EXPECT_EQ(canvas.texts.front().x, r.right - 12);
    }
  }
}

TEST(GridLabels, EveryNthLineIsLabelledWithTheSmallestNThatFits) {
  // Lines every 10 ms over 1000 ms at 500 px: 5 px apart. The widest label, "990", is 18 px
  // wide, so labels need 22 px: every 5th line (25 px) is the first that fits.
  RecordingCanvas canvas;
  TimeGrids(canvas, {0, 0, 50, 500}, 0, true, 0.0, 1000.0, 10, false);
  ASSERT_GE(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.texts[0].text, "10");
  // Labelling begins at the first line, 10, and the fifth one after it is 60. A label every 4th
  // line would have only 20 of the 22 pixels needed.
  EXPECT_EQ(canvas.texts[1].text, "60");
  EXPECT_EQ(canvas.lines.size(), 99u); // every line is still drawn
}

TEST(GridLabels, ValueLabelsKeepBelowTheirUnitAndApart) {
  RecordingCanvas canvas;
  DrawAnyGrid(canvas, {0, 0, 100, 300}, 0, 5000, 250, 1, true, "Hz");
  ASSERT_FALSE(canvas.texts.empty());
  EXPECT_EQ(canvas.texts.front(), (RecordingCanvas::Text{"Hz", 0, 0, kLabelGrey}));
  std::vector<Extent> rows;
  // The unit at index 0 fills the top 12 pixels, so no value label may start above that. The 21
  // lines are only 5 pixels apart, too close for a label on each.
  for (std::size_t k = 1; k < canvas.texts.size(); ++k) {
    rows.push_back({canvas.texts[k].y, canvas.texts[k].y + canvas.textHeight});
    EXPECT_GE(canvas.texts[k].y, canvas.textHeight) << canvas.texts[k].text;
    EXPECT_LE(canvas.texts[k].y + canvas.textHeight, 100) << canvas.texts[k].text;
  }
  EXPECT_TRUE(apart(rows));
  EXPECT_EQ(canvas.lines.size(), 21u);
}

} // namespace
