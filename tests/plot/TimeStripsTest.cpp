#include "plot/TimeStrips.h"

#include "plot/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

AnnotationTier wordsTier() {
  AnnotationTier tier;
  tier.name = "words";
  tier.startS = 0.0;
  tier.endS = 2.0;
  tier.spans = {{0.0, 0.5, ""}, {0.5, 1.5, "hello"}, {1.5, 2.0, "x"}};
  return tier;
}

std::vector<double> verticalLineXs(const RecordingCanvas& canvas) {
  std::vector<double> xs;
  for (const auto& line : canvas.lines)
    if (line.x0 == line.x1) xs.push_back(line.x0);
  return xs;
}

TEST(AnnotationTier, BoundariesFollowTheVisibleRangeAndLabelsOnlyWhereTheyFit) {
  RecordingCanvas whole;
  DrawAnnotationTier(whole, wordsTier(), {0, 0, 20, 200}, VisibleRange(2000.0));
  // 2000 ms over 200 pixels: the inner boundaries at 50 and 150; the tier's own ends are not
  // drawn as boundaries.
  EXPECT_EQ(verticalLineXs(whole), (std::vector<double>{50, 50, 150, 150}));
  std::vector<std::string> texts;
  for (const auto& text : whole.texts)
    texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"hello", "x", "words"}));
  EXPECT_EQ(whole.texts[0].x, 100 - 15); // centred in its interval

  // Zoomed to 1400 ... 1600 ms, only the boundary at 1500 ms is in view, in the middle.
  RecordingCanvas zoomed;
  DrawAnnotationTier(zoomed, wordsTier(), {0, 0, 20, 200},
                     VisibleRange(2000.0).showing(1400.0, 1600.0));
  EXPECT_EQ(verticalLineXs(zoomed), (std::vector<double>{100, 100}));

  // Too narrow for "hello": left out, not drawn over its neighbours.
  RecordingCanvas narrow;
  DrawAnnotationTier(narrow, wordsTier(), {0, 0, 20, 40}, VisibleRange(2000.0));
  for (const auto& text : narrow.texts)
    EXPECT_NE(text.text, "hello");
}

TEST(AnnotationTier, AClickFindsTheIntervalUnderItAndPointTiersHaveNone) {
  const AnnotationTier tier = wordsTier();
  EXPECT_EQ(intervalAt(tier, 700.0), (TimeSpanMS{500.0, 1500.0}));
  EXPECT_EQ(intervalAt(tier, 0.0), (TimeSpanMS{0.0, 500.0}));
  EXPECT_EQ(intervalAt(tier, 2500.0), std::nullopt);
  EXPECT_EQ(intervalAt(tier, -1.0), std::nullopt);
  AnnotationTier points;
  points.intervals = false;
  points.points = {{1.0, "ding"}};
  EXPECT_EQ(intervalAt(points, 1000.0), std::nullopt);
}

TEST(Waveform, EachColumnSpansTheSamplesItCovers) {
  // 1 s at 100 Hz over 10 pixels: column c covers samples 10c ... 10c + 9.
  std::vector<float> samples(100, 0.0f);
  samples[15] = 0.5f;
  samples[16] = -1.0f;
  RecordingCanvas canvas;
  DrawWaveform(canvas, samples, 100.0, {0, 0, 40, 10}, VisibleRange(1000.0));
  ASSERT_EQ(canvas.lines.size(), 11u); // the zero line and one a column
  EXPECT_EQ(canvas.lines[2].x0, 1);
  EXPECT_EQ(canvas.lines[2].y0, 20 - 10);            // +0.5 of full scale
  EXPECT_EQ(canvas.lines[2].y1, 20 + 20);            // -1
  EXPECT_EQ(canvas.lines[3].y0, canvas.lines[3].y1); // silence

  RecordingCanvas zoomed; // 100 ... 200 ms: the ten samples of column 1 spread over 10 pixels
  DrawWaveform(zoomed, samples, 100.0, {0, 0, 40, 10}, VisibleRange(1000.0).showing(100, 200));
  ASSERT_EQ(zoomed.lines.size(), 11u);
  EXPECT_EQ(zoomed.lines[1 + 6].y1, 40);

  RecordingCanvas none;
  DrawWaveform(none, {}, 100.0, {0, 0, 40, 10}, VisibleRange(1000.0));
  EXPECT_TRUE(none.lines.empty());
}

} // namespace
