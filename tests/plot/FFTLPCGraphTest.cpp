/*
 * Checks how spectrum and envelope curves, frequency lines, level lines and the two-channel view
 * are drawn, by letting the drawing code paint into a RecordingCanvas and comparing the recorded
 * lines, texts and rectangles with coordinates worked out by hand. Small helpers turn plain lists
 * of levels into channels and make settings without grids, and drawView runs the whole view for
 * two channels. The view tests count lines by colour or x range instead of listing them. A Rect is
 * written top, left, bottom, right, and y grows downwards.
 */
#include "plot/FFTLPCGraph.h"

#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Line = RecordingCanvas::Line;
using Text = RecordingCanvas::Text;

constexpr RGBAColor kBlack = RGBAColor::black();
constexpr RGBAColor kBlue = {0.0, 0.0, 1.0, 1.0};

// The envelope and the colours stay on, as forSampleRate sets them, so a test that wants the
// spectrum alone also clears m_bFFTDrawLPC.
AnalysisSettings curvesOnly(bool absolute = false) {
  AnalysisSettings s = AnalysisSettings::forSampleRate(11025.0);
  s.m_bFFTDrawFrequencyGrid = 0;
  s.m_bFFTDrawDBGrid = 0;
  s.m_bFFTAbsolute = absolute ? 1 : 0;
  return s;
}

SpectrumCurve curveOf(std::vector<double> levels) {
  SpectrumCurve curve;
  // The maximum has to be read before the levels are moved away. The relative scale spreads it
  // over the height, and an empty curve gets 0, which means no range.
  curve.maximum = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
  curve.levels = std::move(levels);
  return curve;
}

ChannelSpectrum channelOf(std::vector<double> fft, std::vector<double> lpc) {
  ChannelSpectrum channel;
  channel.fft = curveOf(std::move(fft));
  channel.lpc = curveOf(std::move(lpc));
  return channel;
}

std::vector<Line> linesIn(const RecordingCanvas& canvas, const RGBAColor& color) {
  std::vector<Line> lines;
  std::copy_if(canvas.lines.begin(), canvas.lines.end(), std::back_inserter(lines),
               [&](const Line& l) { return l.color == color; });
  return lines;
}

TEST(FFTLPCGraph, RelativeScaleLeavesTheLowestLevelOnTheBottomEdgeUndrawnAndEndsAtTheLastPoint) {
  RecordingCanvas canvas;
  // Level 10 lands at 110 - 10 * 5 = 60, level 20 at 10 and level 5 at 85. Level 0 would land on
  // the bottom edge, so the path starts at the second point, x = 21.
  const ChannelSpectrum channel = channelOf({0, 10, 20, 5}, {});
  AnalysisSettings s = curvesOnly();
  s.m_bFFTDrawLPC = 0;
  // 100 pixels over a range of 20 dB: 5 pixels a dB, from the bottom at y = 110.
  DrawFFTLPCGraph(canvas, &channel, {10, 20, 110, 24}, 4, s);
  // An open polyline: nothing from the corner, nothing back to the start.
  EXPECT_EQ(canvas.lines, (std::vector<Line>{{21, 60, 22, 10, kBlack}, {22, 10, 23, 85, kBlack}}));
}

TEST(FFTLPCGraph, EachPixelShowsTheDisplayPointItsShareOfTheWidthFalls) {
  RecordingCanvas canvas;
  // Ten points in five pixels: pixel i shows point trunc(i * 10 / 5).
  const ChannelSpectrum channel = channelOf({0, 9, 1, 9, 2, 9, 3, 9, 4, 9}, {});
  AnalysisSettings s = curvesOnly();
  s.m_bFFTDrawLPC = 0;
  // The maximum of 9 over 90 pixels makes 10 pixels a dB. The pixels pick points 0, 2, 4, 6 and 8,
  // so the nines between them set the scale but do not show.
  DrawFFTLPCGraph(canvas, &channel, {0, 0, 90, 5}, 10, s);
  ASSERT_FALSE(canvas.lines.empty());
  std::vector<double> ys{canvas.lines.front().y0};
  for (const Line& line : canvas.lines)
    ys.push_back(line.y1);
  EXPECT_EQ(ys, (std::vector<double>{80, 70, 60, 50})); // levels 1, 2, 3, 4; point 0 is 0
}

TEST(FFTLPCGraph, AbsoluteScaleStandsTheLevelsTwentyDecibelsUpAndClampsThemToTheView) {
  RecordingCanvas canvas;
  const ChannelSpectrum channel = channelOf({0, 10, 90, 200}, {});
  AnalysisSettings s = curvesOnly(true);
  s.m_bFFTDrawLPC = 0;
  s.m_nFFTAbsoluteRange = 80; // 100 dB over 100 pixels: level 0 at 80
  // A level v lands at 80 - v: 10 gives 70, while 90 and 200 would pass the top and are held at 0.
  // Level 0 is drawn here because it lies above the bottom edge, unlike on the relative scale.
  DrawFFTLPCGraph(canvas, &channel, {0, 0, 100, 4}, 4, s);
  EXPECT_EQ(
      canvas.lines,
      (std::vector<Line>{{0, 80, 1, 70, kBlack}, {1, 70, 2, 0, kBlack}, {2, 0, 3, 0, kBlack}}));
}

TEST(FFTLPCGraph, ACurveWithoutRangeOrWithLevelsThatAreNotFiniteDrawsNothing) {
  for (const bool absolute : {false, true}) {
    RecordingCanvas canvas;
    // On the absolute scale level 0 lies inside the view, so there the missing lines cannot come
    // from the rule that leaves out the bottom edge.
    const ChannelSpectrum silent = channelOf(std::vector<double>(50, 0.0), {0, 0, 0});
    DrawFFTLPCGraph(canvas, &silent, {0, 0, 100, 50}, 50, curvesOnly(absolute));
    EXPECT_TRUE(canvas.lines.empty()) << absolute;

    ChannelSpectrum broken = channelOf({0, 5, 10}, {0, 5, 10});
    // The maximum was taken from the finite levels and stays 10, so the bad value shows only in
    // the levels themselves.
    broken.fft.levels[1] = std::numeric_limits<double>::quiet_NaN();
    broken.lpc.levels[1] = std::numeric_limits<double>::infinity();
    DrawFFTLPCGraph(canvas, &broken, {0, 0, 100, 3}, 3, curvesOnly(absolute));
    EXPECT_TRUE(canvas.lines.empty()) << absolute;
  }
}

TEST(FFTLPCGraph, TheSpectrumIsBlackAndTheEnvelopeBlueUnlessColourIsOff) {
  const ChannelSpectrum channel = channelOf({0, 4, 8, 4}, {0, 2, 6, 1});
  RecordingCanvas colour;
  DrawFFTLPCGraph(colour, &channel, {0, 0, 40, 4}, 4, curvesOnly());
  EXPECT_EQ(linesIn(colour, kBlack).size(), 2u);
  EXPECT_EQ(linesIn(colour, kBlue).size(), 2u);

  AnalysisSettings s = curvesOnly();
  s.m_bFFTColor = 0;
  RecordingCanvas plain;
  DrawFFTLPCGraph(plain, &channel, {0, 0, 40, 4}, 4, s);
  EXPECT_EQ(linesIn(plain, kBlack).size(), 4u);

  s.m_bFFTDrawLPC = 0;
  RecordingCanvas spectrumOnly;
  DrawFFTLPCGraph(spectrumOnly, &channel, {0, 0, 40, 4}, 4, s);
  EXPECT_EQ(spectrumOnly.lines.size(), 2u);

  EXPECT_EQ(platformColor({0, 0, 65535}), kBlue);
  EXPECT_EQ(platformColor({1, 0, 300}), (RGBAColor{1.0, 0.0, 1.0, 1.0})) << "unscaled: saturated";
}

TEST(FFTLPCGraph, FrequencyLinesFallOnTheirShareOfTheWidthWithLabelsCentredOnThem) {
  AnalysisSettings s = curvesOnly();
  s.m_bFFTDrawFrequencyGrid = 1; // every 1000 Hz up to 5000 Hz
  RecordingCanvas canvas;
  // The channel may be null: the frequency grid needs only the settings and the rectangle. 5000 Hz
  // span the 790 pixels, so 1000 Hz are 158.
  DrawFFTLPCGraph(canvas, nullptr, {0, 0, 324, 790}, 790, s);
  // 5000 Hz itself lies on the right edge, within 10 pixels of it.
  EXPECT_EQ(canvas.lines, (std::vector<Line>{{158, 324, 158, 0, kGridGrey},
                                             {316, 324, 316, 0, kGridGrey},
                                             {474, 324, 474, 0, kGridGrey},
                                             {632, 324, 632, 0, kGridGrey}}));
  // The unit at the right end, then the labels.
  ASSERT_EQ(canvas.texts.size(), 5u);
  // A character is 6 pixels wide and a text 12 high: "Hz" takes 12 pixels and ends 2 before the
  // right edge, and "1000" takes 24, so it starts 12 left of its line.
  EXPECT_EQ(canvas.texts[0], (Text{"Hz", 790 - 12 - 2, 324 - 12, kBlack}));
  EXPECT_EQ(canvas.texts[1], (Text{"1000", 158 - 12, 324 - 12, kBlack}));
  EXPECT_EQ(canvas.texts[4].text, "4000");

  RecordingCanvas right; // the model's half of the side-by-side display
  DrawFFTLPCGraph(right, nullptr, {0, 405, 324, 790}, 790, s);
  std::vector<double> xs;
  for (const Line& line : right.lines)
    xs.push_back(line.x0);
  // The half is 385 pixels wide, 77 for each 1000 Hz, counted from its left edge at 405. The line
  // for 5000 Hz would fall on the right edge, 790, and is left out.
  EXPECT_EQ(xs, (std::vector<double>{482, 559, 636, 713}));

  s.m_nFFTFrequencyGrid = 0;
  RecordingCanvas none;
  DrawFFTLPCGraph(none, nullptr, {0, 0, 324, 790}, 790, s);
  EXPECT_TRUE(none.lines.empty());
}

TEST(FFTLPCGraph, RelativeLevelLinesCountDownFromTheTopOverTheSpectrumsRange) {
  AnalysisSettings s = curvesOnly();
  s.m_bFFTDrawDBGrid = 1;
  s.m_bFFTDrawLPC = 0;
  const ChannelSpectrum channel = channelOf({0, 60}, {});
  RecordingCanvas canvas;
  // The relative scale needs a channel, because the spectrum's maximum, 60 here, is the range that
  // the lines divide.
  DrawFFTLPCGraph(canvas, &channel, {0, 0, 100, 50}, 2, s);
  // 20 dB of 60 over 100 pixels: 33 and 66 down; the third, on the bottom edge, is left out.
  EXPECT_EQ(linesIn(canvas, kGridGrey),
            (std::vector<Line>{{1, 33, 49, 33, kGridGrey}, {1, 66, 49, 66, kGridGrey}}));
  EXPECT_EQ(canvas.texts, (std::vector<Text>{{"dB", 5, 0, kLabelGrey},
                                             {"-20", 5, 33 - 12, kLabelGrey},
                                             {"-40", 5, 66 - 12, kLabelGrey}}));

  RecordingCanvas silent; // no range, no lines
  const ChannelSpectrum flat = channelOf({0, 0}, {});
  DrawFFTLPCGraph(silent, &flat, {0, 0, 100, 50}, 2, s);
  EXPECT_TRUE(silent.lines.empty());
}

TEST(FFTLPCGraph, AbsoluteLevelLinesCountUpFromMinusTwentyAtTheBottom) {
  AnalysisSettings s = curvesOnly(true);
  s.m_bFFTDrawDBGrid = 1;
  s.m_nFFTAbsoluteRange = 80;
  RecordingCanvas canvas;
  // No channel is needed, since the settings fix the scale: 80 + 20 = 100 dB over 100 pixels puts
  // level v at 80 - v.
  DrawFFTLPCGraph(canvas, nullptr, {0, 0, 100, 50}, 50, s);
  // The line at the top edge (80 dB) is within 10 pixels of it.
  EXPECT_EQ(canvas.lines, (std::vector<Line>{{1, 80, 49, 80, kGridGrey},
                                             {1, 60, 49, 60, kGridGrey},
                                             {1, 40, 49, 40, kGridGrey},
                                             {1, 20, 49, 20, kGridGrey}}));
  // These labels are centred on their lines, 6 pixels up, whereas the relative ones stand wholly
  // above theirs. The bottom edge, -20, has neither line nor label.
  EXPECT_EQ(canvas.texts, (std::vector<Text>{{"dB", 5, 0, kLabelGrey},
                                             {"0", 0, 74, kLabelGrey},
                                             {"20", 0, 54, kLabelGrey},
                                             {"40", 0, 34, kLabelGrey},
                                             {"60", 0, 14, kLabelGrey}}));
}

TEST(FFTLPCGraph, SetupDisplaySplitsTheViewIntoTwoHalvesTwentyApart) {
  // A half is (790 - 20) / 2 = 385 wide, so the right one starts at 405. Entry 0 is the whole
  // view, 1 the left half and 2 the right.
  const FFTLPCLayout layout = SetupDisplay(790, 324);
  EXPECT_EQ(layout.m_nDisplayRange, 790);
  EXPECT_EQ(layout.m_nDisplayVerticalRange, 324);
  EXPECT_EQ(layout.m_crClientRect, (Rect{0, 0, 324, 790}));
  EXPECT_EQ(layout.m_crDisplayRect[0], (Rect{0, 0, 324, 790}));
  EXPECT_EQ(layout.m_crDisplayRect[1], (Rect{0, 0, 324, 385}));
  EXPECT_EQ(layout.m_crDisplayRect[2], (Rect{0, 405, 324, 790}));
  // (101 - 20) / 2 is cut to 40, so the right half runs from 60 to 100 and the last column stays
  // outside both.
  EXPECT_EQ(SetupDisplay(101, 50).m_crDisplayRect[2], (Rect{0, 60, 50, 100})) << "integer halves";
}

// The view's drawing of two analysed channels with the same spectrum, grids and envelopes off.
RecordingCanvas drawView(bool modelLoaded, int displayType, bool withModel = true) {
  FFTLPCSpectra spectra;
  spectra.points = 790;
  // Level 0 occurs at points 0, 7, ... 784, which is 113 of the 790. With one point a pixel, the
  // full-width path has 677 vertices.
  std::vector<double> levels(790);
  for (int i = 0; i < 790; ++i)
    levels[i] = i % 7;
  spectra.synthesis = channelOf(levels, levels);
  if (withModel) spectra.model = channelOf(levels, levels);
  AnalysisSettings s = curvesOnly();
  s.m_bFFTDrawLPC = 0;
  RecordingCanvas canvas;
  drawFFTLPCView(canvas, SetupDisplay(790, 324), spectra, modelLoaded, displayType, s);
  return canvas;
}

std::vector<Rect> framed(const RecordingCanvas& canvas) {
  std::vector<Rect> rects;
  for (const auto& box : canvas.framedRects)
    rects.push_back(box.r);
  return rects;
}

// A line counts only if both its ends lie in the range, edges included, so one that crosses the
// gap between the halves belongs to neither.
std::size_t linesWithin(const RecordingCanvas& canvas, double left, double right) {
  return std::count_if(canvas.lines.begin(), canvas.lines.end(), [&](const Line& l) {
    return std::min(l.x0, l.x1) >= left && std::max(l.x0, l.x1) <= right;
  });
}

TEST(FFTLPCView, WithoutAModelOnlyTheSynthesisIsDrawnInTheWholeView) {
  for (const int type : {kSideBySide, kOverlay}) {
    const RecordingCanvas canvas = drawView(false, type, false);
    ASSERT_EQ(canvas.filledRects.size(), 1u);
    EXPECT_EQ(canvas.filledRects[0].r, (Rect{0, 0, 324, 790}));
    EXPECT_EQ(canvas.filledRects[0].color, RGBAColor::white());
    EXPECT_EQ(framed(canvas), (std::vector<Rect>{{0, 0, 324, 790}}));
    EXPECT_TRUE(canvas.texts.empty());
    // One open path over the whole width through the points above level 0.
    EXPECT_EQ(canvas.lines.size(), 790u - 113u - 1u);
    EXPECT_EQ(linesWithin(canvas, 0, 789), canvas.lines.size());
    EXPECT_GT(linesWithin(canvas, 700, 789), 0u);
  }
}

TEST(FFTLPCView, SideBySideLabelsTheHalvesAndDrawsEachChannelInItsOwn) {
  const RecordingCanvas canvas = drawView(true, kSideBySide);
  EXPECT_EQ(framed(canvas), (std::vector<Rect>{{0, 0, 324, 385}, {0, 405, 324, 790}}));
  EXPECT_EQ(canvas.texts,
            (std::vector<Text>{{"Synthesized", 192, 0, kBlack}, {"Model", 597, 0, kBlack}}));
  const std::size_t left = linesWithin(canvas, 0, 385);
  EXPECT_GT(left, 0u);
  // Both channels have the same levels and both halves the same width, so the counts must match.
  // That they add up to the total shows that no line crosses the gap.
  EXPECT_EQ(linesWithin(canvas, 405, 790), left);
  EXPECT_EQ(canvas.lines.size(), 2 * left);

  // A model not analysed (yet) leaves its half empty.
  const RecordingCanvas synthesisOnly = drawView(true, kSideBySide, false);
  EXPECT_EQ(linesWithin(synthesisOnly, 0, 385), synthesisOnly.lines.size());
}

TEST(FFTLPCView, OverlayDrawsBothChannelsOverTheWholeView) {
  // With modelLoaded false, drawView draws the synthesis alone although a model spectrum is
  // present, so its 676 lines are the measure for one channel: 2 * 676 + 2 = 1354 here, of which
  // 677 carry the model's colour.
  const RecordingCanvas canvas = drawView(true, kOverlay);
  EXPECT_EQ(framed(canvas), (std::vector<Rect>{{0, 0, 324, 790}}));
  // Each curve of each channel, and a legend stroke of each channel's colour.
  EXPECT_EQ(canvas.lines.size(), 2 * drawView(false, kOverlay).lines.size() + 2);
  EXPECT_EQ(linesWithin(canvas, 0, 789), canvas.lines.size());
  const RGBAColor modelRed = platformColor(kModelColours.fft);
  EXPECT_EQ(linesIn(canvas, modelRed).size(), drawView(false, kOverlay).lines.size() + 1);
  std::vector<std::string> legend;
  for (const Text& text : canvas.texts)
    legend.push_back(text.text);
  EXPECT_EQ(legend, (std::vector<std::string>{"Synthesized", "Model"}));
}

} // namespace
