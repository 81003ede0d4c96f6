#include "plot/VisibleRange.h"

#include "plot/StripMapping.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleRange, ZoomKeepsThePointerTimeInPlaceAndStopsAtTheShortestAndTheWholeLength) {
  const VisibleRange all(10000.0);
  EXPECT_TRUE(all.showsAll());
  // Half the span about 2500 ms, a quarter into the view: it stays a quarter in.
  const VisibleRange half = all.zoomedBy(0.5, 2500.0);
  EXPECT_DOUBLE_EQ(half.startMS(), 1250.0);
  EXPECT_DOUBLE_EQ(half.endMS(), 6250.0);
  // Never shorter than 20 ms, never beyond the length, never outside it.
  EXPECT_DOUBLE_EQ(all.zoomedBy(1e-9, 9999.0).spanMS(), VisibleRange::kShortestMS);
  EXPECT_DOUBLE_EQ(all.zoomedBy(1e-9, 10000.0).endMS(), 10000.0);
  EXPECT_DOUBLE_EQ(all.zoomedBy(1e-9, 0.0).startMS(), 0.0);
  EXPECT_EQ(half.zoomedBy(100.0, 3000.0), all);
  EXPECT_EQ(half.zoomedBy(2.0, 2500.0), all);
  // A recording shorter than the shortest span is shown whole.
  EXPECT_EQ(VisibleRange(12.0).zoomedBy(0.1, 6.0), VisibleRange(12.0));
  // Nonsense factors and times change nothing.
  EXPECT_EQ(half.zoomedBy(0.0, 100.0), half);
  EXPECT_EQ(half.zoomedBy(-1.0, 100.0), half);
}

TEST(VisibleRange, ScrollingAndShowingASelectionStayWithinTheRecording) {
  const VisibleRange view = VisibleRange(10000.0).showing(1000.0, 1500.0);
  EXPECT_DOUBLE_EQ(view.startMS(), 1000.0);
  EXPECT_DOUBLE_EQ(view.spanMS(), 500.0);
  EXPECT_DOUBLE_EQ(view.scrolledBy(-5000.0).startMS(), 0.0);
  EXPECT_DOUBLE_EQ(view.scrolledBy(1e9).endMS(), 10000.0);
  EXPECT_DOUBLE_EQ(view.scrolledBy(250.0).startMS(), 1250.0);
  EXPECT_DOUBLE_EQ(view.scrolledBy(250.0).spanMS(), 500.0);
  // A selection dragged backwards, or shorter than 20 ms, is shown about its middle.
  EXPECT_EQ(VisibleRange(10000.0).showing(1500.0, 1000.0), view);
  const VisibleRange narrow = VisibleRange(10000.0).showing(5000.0, 5004.0);
  EXPECT_DOUBLE_EQ(narrow.startMS(), 4992.0);
  EXPECT_DOUBLE_EQ(narrow.endMS(), 5012.0);
  EXPECT_DOUBLE_EQ(VisibleRange(10000.0).showing(-50.0, 5.0).startMS(), 0.0);
}

TEST(VisibleFrameStrips, AtTheWholeLengthEveryPixelMapsToTheFrameItAlwaysDid) {
  struct Case {
    double width;
    int frames;
    double lengthMS;
  };
  for (const Case c : {Case{790, 20, 200}, Case{790, 1000, 10000}, Case{333, 7, 70},
                       Case{1500, 120000, 1200000}, Case{10, 3, 30}}) {
    const StripAxis whole = visibleFrameStrips(c.width, c.frames, VisibleRange(c.lengthMS));
    const StripAxis today = frameStrips(c.width, c.frames);
    for (int x = 0; x < static_cast<int>(c.width); ++x) {
      ASSERT_EQ(stripAt(whole, x), stripUnder(today, x)) << c.frames << " at " << x;
      ASSERT_EQ(stripPixel(whole, x % c.frames), stripPixel(today, x % c.frames));
    }
  }
}

TEST(VisibleFrameStrips, ZoomedToHalfASecondOfTenTheFramesUnderThePointerAreThoseOfItsTime) {
  // 1000 frames of 10 ms; 2000 ... 2500 ms over 500 pixels: one pixel a millisecond.
  const VisibleRange view = VisibleRange(10000.0).showing(2000.0, 2500.0);
  const StripAxis strips = visibleFrameStrips(500.0, 1000, view);
  EXPECT_EQ(stripAt(strips, 0), 200); // frame 201 starts at 2000 ms
  EXPECT_EQ(stripAt(strips, 9), 200);
  EXPECT_EQ(stripAt(strips, 10), 201);
  EXPECT_EQ(stripAt(strips, 499), 249);
  EXPECT_EQ(stripPixel(strips, 201), 10);
  const StripAxis time = visibleTimeAxis(500.0, view);
  EXPECT_EQ(stripPixel(time, 2250.0), 250);
  EXPECT_EQ(stripAt(time, 250), 2250);
}

} // namespace
