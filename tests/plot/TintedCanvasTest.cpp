/*
 * Draws through a tinting canvas into a recording one and checks that places are kept while every
 * colour becomes the tint.
 */
#include "plot/TintedCanvas.h"

#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr RGBAColor kOrange = {1.0, 0.5, 0.0, 1.0};

TEST(TintedCanvas, DrawsATraceInTheTintInsteadOfItsOwnColour) {
  RecordingCanvas target;
  TintedCanvas tinted(target, kOrange);
  const std::vector<double> track = {0.0, 150.0, 0.0, 200.0};
  DrawPitchTrack(tinted, track, 0.0, 4.0, 0, 100, 100, 400, 300, 0, 1);
  ASSERT_EQ(target.ovals.size(), 1u);
  EXPECT_EQ(target.ovals[0].boxes.size(), 2u); // the voiced frames, where the primitive puts them
  // Frame 1 of 4 over 400 pixels is at x = 100, and 150 of 300 over 100 pixels is 50 up from y =
  // 100.
  EXPECT_EQ(target.ovals[0].boxes[0], (OvalBox{100, 50, 4, 4}));
  EXPECT_EQ(target.ovals[0].fill, kOrange);
  EXPECT_EQ(target.ovals[0].stroke, kOrange);

  tinted.strokeLine(0, 0, 10, 0);
  tinted.setPixel(3, 4, RGBAColor::black());
  ASSERT_EQ(target.lines.size(), 1u);
  EXPECT_EQ(target.lines[0].color, kOrange);
  ASSERT_EQ(target.pixels.size(), 1u);
  // A pixel's colour comes with the call and not from the canvas state, yet the black is replaced
  // as well.
  EXPECT_EQ(target.pixels[0].color, kOrange);
}

} // namespace
