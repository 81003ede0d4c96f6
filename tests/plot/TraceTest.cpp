/*
 * Checks the dots that DrawFormantTrack and DrawPitchTrack send to a RecordingCanvas, so that
 * pixel positions can be compared exactly. Where dots are expected, they arrive as one oval batch
 * with its boxes in frame order. The cases cover scaling, the limits a value must lie between, and
 * empty or short input.
 */
#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(DrawFormantTrack, DrawsEntriesAbove50HzInsideTheRect) {
  // 100 frames over 200 pixels, 5000 Hz over 250 pixels (20 Hz a pixel).
  std::vector<FormantFrame> frames(100, FormantFrame{-1, -1, -1, -1, -1, 0});
  frames[0] = {51, 50, -1, -1, -1, 0};
  frames[10] = {500, 1500, 4990, 5000, 6000, 0};
  RecordingCanvas canvas;
  canvas.setStrokeColor(RGBAColor::white());
  DrawFormantTrack(canvas, frames, {50, 0, 300, 200}, 5000, 100, 1);
  ASSERT_EQ(canvas.ovals.size(), 1u);
  const auto& dots = canvas.ovals[0];
  EXPECT_EQ(dots.fill, kTraceBlue);
  EXPECT_EQ(dots.stroke, RGBAColor::white());
  // The height is cut to whole pixels before it is taken from the rect's bottom: 51 / 20 = 2.55
  // gives 300 - 2 = 298.
  EXPECT_EQ(dots.boxes, (std::vector<OvalBox>{{0, 298, 2, 2},    // 51 Hz: 2 pixels up
                                              {20, 275, 2, 2},   // 500 Hz
                                              {20, 225, 2, 2},   // 1500 Hz
                                              {20, 51, 2, 2}})); // 4990 Hz; 5000 is the top
}

TEST(DrawFormantTrack, NoFramesOrNoRangeDrawNothing) {
  const std::vector<FormantFrame> frames(10, FormantFrame{500, -1, -1, -1, -1, 0});
  for (const auto& [range, count] : {std::pair{5000, 0}, std::pair{0, 10}}) {
    RecordingCanvas canvas;
    DrawFormantTrack(canvas, frames, {0, 0, 100, 100}, range, count, 1);
    EXPECT_TRUE(canvas.ovals.empty());
  }
  // More frames announced than held: only the held ones are read.
  RecordingCanvas canvas;
  DrawFormantTrack(canvas, frames, {0, 0, 100, 100}, 5000, 1000, 1);
  ASSERT_EQ(canvas.ovals.size(), 1u);
  EXPECT_EQ(canvas.ovals[0].boxes.size(), 10u);
}

TEST(DrawPitchTrack, DrawsValuesStrictlyInsideTheBand) {
  const std::vector<double> track = {0, 100, 50, 300, 299.9, 150, 120};
  RecordingCanvas canvas;
  // Frames 0 ... 5 over 600 pixels; 50 ... 300 Hz over 100 pixels above y0 = 120.
  DrawPitchTrack(canvas, track, 0.0, 6.0, 10, 120, 100, 600, 300, 50, 1);
  ASSERT_EQ(canvas.ovals.size(), 1u);
  EXPECT_EQ(canvas.ovals[0].fill, kTraceBlue);
  // Frame 4 at 299.9 Hz lies 99.96 pixels up, cut to 99, so y = 120 - 99 = 21. 50 and 300 Hz sit
  // on the limits and drop out; so does the last value, 120 Hz, because its frame 6 is the end of
  // the time range.
  EXPECT_EQ(canvas.ovals[0].boxes,
            (std::vector<OvalBox>{{110, 100, 4, 4}, {410, 21, 4, 4}, {510, 80, 4, 4}}));
}

TEST(DrawPitchTrack, EmptyRangesAndShortTracksAreSafe) {
  const std::vector<double> track = {100, 100, 100};
  RecordingCanvas canvas;
  DrawPitchTrack(canvas, track, 2.0, 2.0, 0, 100, 100, 100, 300, 0, 1);
  DrawPitchTrack(canvas, track, 0.0, 3.0, 0, 100, 100, 100, 300, 300, 1);
  EXPECT_TRUE(canvas.ovals.empty());
  // The time range asks for 50 frames but the track holds three, so reading must stop at its end.
  DrawPitchTrack(canvas, track, 0.0, 50.0, 0, 100, 100, 100, 300, 0, 1);
  ASSERT_EQ(canvas.ovals.size(), 1u);
  EXPECT_EQ(canvas.ovals[0].boxes.size(), 3u);
}

} // namespace
